#ifndef PRTLAB_H
#define PRTLAB_H

#include <fstream>
#include <string>
#include <vector>

#include "CountCondition.h"
#include "Printer.h"

class HTSEng;

// The full-context label printer: one HTS label line per phoneme, collected
// per sentence and handed to the engine in one call when the sentence closes;
// optionally also written to a label file per sentence.
class PrtLab : public Printer {
public:
    /* PrtLab: no engine, no file output */
    PrtLab();
    /* ~PrtLab: closes an open label file and releases collected lines; no engine call */
    ~PrtLab() override;

    /* doOpenFile: finishes a left-over sentence, then opens outPathFolder + id + ".lab" when file output is on */
    void doOpenFile(Utterance* u) override;
    /* doCloseFile: synthesizes and releases the collected lines, closes the label file */
    void doCloseFile() override;
    /* doUtterance: builds the /J: part; writes the sentence text line when printUttToFile is on */
    void doUtterance(Utterance* u) override;
    /* doPhrase: builds the /G: /H: /I: part */
    void doPhrase(Phrase* r) override;
    /* doToken: the token part, always empty */
    void doToken(Token* t) override;
    /* doWord: builds the /D: /E: /F: part */
    void doWord(Word* w) override;
    /* doSyllable: builds the /A: /B: /C: part */
    void doSyllable(Syllable* s) override;
    /* doPhoneme: builds the phoneme part, then emits the line */
    void doPhoneme(Phoneme* p) override;

    /* setOutPath: the label file directory (with trailing "/"); turns file output on */
    virtual void setOutPath(std::string dir);
    /* setHTSeng: the engine that receives the lines (not owned); null: lines are not collected */
    virtual void setHTSeng(HTSEng* e);
    /* setPrintUttToFile: whether each label file starts with the sentence text */
    virtual void setPrintUttToFile(bool on);
    /* setPrintToFile: file output on or off; off finishes the current sentence */
    virtual void setPrintToFile(bool on);
    /* printLine: joins the six parts into a line; writes it to the file and/or keeps it for the engine */
    virtual void printLine();
    /* cleanLines: releases every collected line, keeping the vector's capacity */
    virtual void cleanLines();
    /* printLines: hands all collected lines to the engine in one call, if there are any */
    virtual void printLines();

protected:
    std::string outPathFolder;   /* label file directory, with trailing "/" */
    bool toFile = false;         /* write files */
    bool printUttToFile = false; /* label files start with the sentence text */
    std::ofstream labPtf;        /* label file of the current sentence */
    CountCondition cc;           /* not used by this printer */
    std::vector<char*> labs;     /* owned NUL-terminated copies of the lines */
    HTSEng* HTSengine = nullptr; /* receives the lines; not owned, null: no synthesis */
    std::string labTextU;        /* utterance part of the line */
    std::string labTextR;        /* phrase part */
    std::string labTextT;        /* token part, always empty */
    std::string labTextW;        /* word part */
    std::string labTextS;        /* syllable part */
    std::string labTextP;        /* phoneme part */

private:
    PrtLab(const PrtLab&) = delete;
    PrtLab& operator=(const PrtLab&) = delete;
};

#endif
