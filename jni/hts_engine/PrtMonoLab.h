#ifndef PRTMONOLAB_H
#define PRTMONOLAB_H

#include "PrtFile.h"

// Writes a mono label file per sentence, its name followed by ".m" ".lab" in
// the debug directory, holding one phoneme name per line.
class PrtMonoLab : public PrtFile {
public:
    // No file output until setOutPath; a file left open is closed by PrtFile.

    /* doOpenFile: closes the previous file, opens the sentence's file when file output is on */
    void doOpenFile(Utterance* u) override;
    /* doCloseFile: closes the sentence's file */
    void doCloseFile() override;
    /* doPhoneme: emits the phoneme's name as one line */
    void doPhoneme(Phoneme* p) override;

    /* printLine: writes labTextP, the phoneme's name, and a line feed when file output is on */
    void printLine() override;
};

#endif
