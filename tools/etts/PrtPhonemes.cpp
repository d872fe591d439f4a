/*
 * Builds one line per sentence, putting off each separator until the next phone arrives, so none
 * trails at the end.
 */
#include "PrtPhonemes.h"

#include "Phoneme.h"

PrtPhonemes::PrtPhonemes(std::ostream& out) : out(out) {}

void PrtPhonemes::doOpenFile(Utterance*) {
    line.clear();
    before = NONE;
}

void PrtPhonemes::doCloseFile() {
    line += '\n';
    out << line;
    out.flush();
}

void PrtPhonemes::doWord(Word*) {
    // Words without phones (punctuation) leave no boundary of their own.
    if (before != NONE) before = WORD;
}

void PrtPhonemes::doSyllable(Syllable*) {
    // A pending WORD is stronger and stays: doWord, doSyllable, doPhoneme gives " | ", not " - ".
    if (before == PHONE) before = SYLLABLE;
}

void PrtPhonemes::doPhoneme(Phoneme* p) {
    static const char* const separators[] = {"", " ", " - ", " | "};
    line += separators[before];
    line += p->igetCurrentPhoneme();
    before = PHONE;
}
