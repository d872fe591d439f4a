#ifndef PRTLAB_H
#define PRTLAB_H

#include <string>
#include <vector>

#include "PrtFile.h"
#include "SentenceIndex.h"

class HTSEng;

// The full-context label printer: one HTS label line per phoneme, collected
// per sentence and handed to the engine in one call when the sentence closes;
// optionally also written to a label file per sentence.  The counts of the
// line come from a SentenceIndex built when the walk reaches the utterance,
// so a sentence costs time in proportion to its length.
class PrtLab : public PrtFile {
public:
    // Made without an engine and without file output.
    PrtLab() = default;
    /* ~PrtLab: closes an open label file and releases collected lines; no engine call */
    ~PrtLab() override;

    /* doOpenFile: finishes a left-over sentence, then opens the sentence's ".lab" file when file output is on */
    void doOpenFile(Utterance* u) override;
    /* doCloseFile: synthesizes and releases the collected lines, closes the label file */
    void doCloseFile() override;
    /* doUtterance: indexes the sentence, builds the /J: part; writes the sentence text line when printUttToFile is on
     */
    void doUtterance(Utterance* u) override;
    /* doPhrase: builds the /G: /H: /I: part */
    void doPhrase(Phrase* r) override;
    /* doToken: the token part, always empty; notes where the token's speech marks stand among the lines, and tells
     * the engine's word clock (when its request wants word events) the line the token begins at */
    void doToken(Token* t) override;
    /* doWord: builds the /D: /E: /F: part */
    void doWord(Word* w) override;
    /* doSyllable: builds the /A: /B: /C: part */
    void doSyllable(Syllable* s) override;
    /* doPhoneme: builds the phoneme part, then emits the line */
    void doPhoneme(Phoneme* p) override;

    /* setHTSeng: the engine that receives the lines (not owned); null: lines are not collected */
    virtual void setHTSeng(HTSEng* e);
    /* printLine: joins the six parts into a line; writes it to the file and/or keeps it for the engine */
    void printLine() override;
    /* cleanLines: releases every collected line, keeping the storage for the next sentence; the word clock forgets
     * the sentence's tokens */
    virtual void cleanLines();
    /* dropLines: releases every collected line, keeping the storage, without a word to the engine */
    void dropLines();
    /* printLines: hands all collected lines and the speech marks among them to the engine in one call, if there are
     * any */
    virtual void printLines();

protected:
    std::vector<char*> labs; /* the sentence's lines, NUL-terminated, line feed kept; owned, valid until cleanLines */
    std::vector<size_t> markLines; /* per speech mark of the sentence, the index of the line it stands before */
    HTSEng* HTSengine = nullptr; /* receives the lines; not owned, null: no synthesis */
    std::string labTextU;        /* utterance part of the line */
    std::string labTextR;        /* phrase part */
    std::string labTextT;        /* token part, always empty */
    std::string labTextW;        /* word part */
    std::string labTextS;        /* syllable part; the phoneme part is labTextP */

private:
    /* locate: the node's number on its level in the index, indexing its tree first if it is not there */
    int locate(int level, TreeElm* e);

    /* lineSpace: n bytes for a line, valid until cleanLines */
    char* lineSpace(size_t n);

    SentenceIndex index;                        /* the sentence being walked */
    int expected[SentenceIndex::kLevels] = {0}; /* number the walk's next node of each level has */
    std::vector<std::vector<char>> blocks;      /* storage of the lines, one heap block for many lines */
    size_t block = 0;                           /* the block lines are taken from */
    size_t used = 0;                            /* bytes of that block taken */

    PrtLab(const PrtLab&) = delete;
    PrtLab& operator=(const PrtLab&) = delete;
};

#endif
