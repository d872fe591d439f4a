#ifndef PRTPHSEQ_H
#define PRTPHSEQ_H

#include "PrtFile.h"

// Writes one phoneme sequence line per sentence into a single file kept open
// for the printer's lifetime: the id, then " SIL" at the sentence's edges,
// " ssil" between words and " " + name for every phoneme.
class PrtPhSeq : public PrtFile {
public:
    // No file output until setOutPath (the whole path of the file); PrtFile
    // closes the file.

    /* doOpenFile: opens the file on first use (retried each sentence), then writes the id */
    void doOpenFile(Utterance* u) override;
    /* doCloseFile: ends the sentence's line; the file stays open */
    void doCloseFile() override;
    /* doWord: marks a word boundary for the next phoneme */
    void doWord(Word* w) override;
    /* doPhoneme: emits the phoneme's item */
    void doPhoneme(Phoneme* p) override;

protected:
    bool wb = false;      /* a word has started; cleared by every phoneme */
};

#endif
