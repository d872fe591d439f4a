#ifndef PRTPHONEMES_H
#define PRTPHONEMES_H

#include <ostream>
#include <string>

#include "Printer.h"

// Writes one line per sentence showing what the front end made of it: the
// phone names, separated by spaces, with " - " between syllables and " | "
// between words (compound parts are words, pauses are the word "pau").
// Example: "pau | t e - r e | pau | m a a - i l m | pau".
class PrtPhonemes : public Printer {
public:
    /* PrtPhonemes: writes to out (not owned, must outlive the printer) */
    explicit PrtPhonemes(std::ostream& out);

    /* doOpenFile: starts the sentence's line */
    void doOpenFile(Utterance* u) override;
    /* doCloseFile: writes the line and a line feed */
    void doCloseFile() override;
    /* doWord: a word boundary before the word's first phone */
    void doWord(Word* w) override;
    /* doSyllable: a syllable boundary before the syllable's first phone */
    void doSyllable(Syllable* s) override;
    /* doPhoneme: the phone name */
    void doPhoneme(Phoneme* p) override;

private:
    /* Boundary: what lies between the last phone and the next one, the strongest one seen */
    enum Boundary { NONE, PHONE, SYLLABLE, WORD };

    std::ostream& out;
    std::string line;
    Boundary before = NONE;
};

#endif
