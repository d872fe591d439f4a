#ifndef PRTSTDOUT_H
#define PRTSTDOUT_H

#include <iostream>

#include "CountCondition.h"
#include "Printer.h"

// Prints an indented outline of each sentence's tree to standard output (or
// another stream), with Estonian captions and position counts, in Latin-9
// as the tree holds it.
class PrtStdout : public Printer {
public:
    /* PrtStdout: writes to out (not owned, must outlive the printer): standard output unless given */
    explicit PrtStdout(std::ostream& out = std::cout);
    /* ~PrtStdout: prints one more empty line, as a close does */
    ~PrtStdout() override;

    /* doOpenFile: "Uus Lause: " */
    void doOpenFile(Utterance* u) override;
    /* doCloseFile: an empty line */
    void doCloseFile() override;
    /* doUtterance: "Lause: " and the sentence text */
    void doUtterance(Utterance* u) override;
    /* doPhrase: the phrase with its place in the sentence and its word count */
    void doPhrase(Phrase* r) override;
    /* doToken: the token with its word count */
    void doToken(Token* t) override;
    /* doWord: the word with its place in the phrase */
    void doWord(Word* w) override;
    /* doSyllable: the syllable with its place in the word and in the phrase */
    void doSyllable(Syllable* s) override;
    /* doPhoneme: the phoneme with its place in the word */
    void doPhoneme(Phoneme* p) override;

protected:
    CountCondition cc; /* counting predicate of the position counts */
    std::ostream& out; /* where the outline goes */
};

#endif
