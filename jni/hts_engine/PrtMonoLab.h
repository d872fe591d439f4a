#ifndef PRTMONOLAB_H
#define PRTMONOLAB_H

#include <fstream>
#include <string>

#include "CountCondition.h"
#include "Printer.h"

// Writes a mono label file per sentence, outPathFolder + id + ".m" + ".lab",
// holding one phoneme name per line.
class PrtMonoLab : public Printer {
public:
    /* PrtMonoLab: no file output until setOutPath */
    PrtMonoLab();
    /* ~PrtMonoLab: closes a file left open */
    ~PrtMonoLab() override;

    /* doOpenFile: closes the previous file, opens the sentence's file when file output is on */
    void doOpenFile(Utterance* u) override;
    /* doCloseFile: closes the sentence's file */
    void doCloseFile() override;
    /* doUtterance: nothing */
    void doUtterance(Utterance* u) override;
    /* doPhrase: nothing */
    void doPhrase(Phrase* r) override;
    /* doToken: nothing */
    void doToken(Token* t) override;
    /* doWord: nothing */
    void doWord(Word* w) override;
    /* doSyllable: nothing */
    void doSyllable(Syllable* s) override;
    /* doPhoneme: emits the phoneme's name as one line */
    void doPhoneme(Phoneme* p) override;

    /* setOutPath: the file directory (with trailing "/"); turns file output on */
    virtual void setOutPath(std::string path);
    /* setPrintUttToFile: stored only; this printer writes no text line */
    virtual void setPrintUttToFile(bool on);
    /* setPrintToFile: file output on or off; off closes the current file */
    virtual void setPrintToFile(bool on);
    /* printLine: writes labTextP and a line feed when file output is on */
    virtual void printLine();

protected:
    std::string outPathFolder;   /* file directory, with trailing "/" */
    bool toFile = false;         /* write files */
    bool printUttToFile = false; /* stored only */
    std::ofstream labPtf;        /* mono label file of the current sentence */
    CountCondition cc;           /* not used by this printer */
    std::string labTextP;        /* name of the current phoneme */

private:
    PrtMonoLab(const PrtMonoLab&) = delete;
    PrtMonoLab& operator=(const PrtMonoLab&) = delete;
};

#endif
