#ifndef PRTPHSEQ_H
#define PRTPHSEQ_H

#include <fstream>
#include <string>

#include "CountCondition.h"
#include "Printer.h"

// Writes one phoneme sequence line per sentence into a single file kept open
// for the printer's lifetime: the id, then " SIL" at the sentence's edges,
// " ssil" between words and " " + name for every phoneme.
class PrtPhSeq : public Printer {
public:
    /* PrtPhSeq: no file output until setOutPath */
    PrtPhSeq();
    /* ~PrtPhSeq: closes the sequence file */
    ~PrtPhSeq() override;

    /* doOpenFile: opens the file on first use (retried each sentence), then writes the id */
    void doOpenFile(Utterance* u) override;
    /* doCloseFile: ends the sentence's line; the file stays open */
    void doCloseFile() override;
    /* doUtterance: nothing */
    void doUtterance(Utterance* u) override;
    /* doPhrase: nothing */
    void doPhrase(Phrase* r) override;
    /* doToken: nothing */
    void doToken(Token* t) override;
    /* doWord: marks a word boundary for the next phoneme */
    void doWord(Word* w) override;
    /* doSyllable: nothing */
    void doSyllable(Syllable* s) override;
    /* doPhoneme: emits the phoneme's item */
    void doPhoneme(Phoneme* p) override;

    /* setOutPath: the whole path of the sequence file; turns file output on */
    virtual void setOutPath(std::string path);
    /* setPrintToFile: file output on or off; off ends the current line */
    virtual void setPrintToFile(bool on);
    /* printLine: writes labTextP (no line feed) when file output is on */
    virtual void printLine();

protected:
    std::string outPathFolder;   /* whole path of the sequence file */
    bool toFile = false;         /* write files */
    bool printUttToFile = false; /* not used by this printer */
    std::ofstream labPtf;        /* the sequence file, open from the first sentence on */
    CountCondition cc;           /* not used by this printer */
    bool wb = false;             /* a word has started; cleared by every phoneme */
    std::string labTextP;        /* item of the current phoneme */

private:
    PrtPhSeq(const PrtPhSeq&) = delete;
    PrtPhSeq& operator=(const PrtPhSeq&) = delete;
};

#endif
