/*
 * Turns each hook call directly into one flushed line on the stream, keeping no text between
 * calls, so the outline's order is simply the order in which the hooks are called.
 */
#include "PrtStdout.h"

#include <iostream>

#include "Phoneme.h"
#include "Phrase.h"
#include "Syllable.h"
#include "Token.h"
#include "Utterance.h"
#include "Word.h"

PrtStdout::PrtStdout(std::ostream& out) : out(out) {}

PrtStdout::~PrtStdout() {
    // Writes to the stream even if no sentence was ever opened, so the stream must still be alive
    // here.
    PrtStdout::doCloseFile();
}

void PrtStdout::doOpenFile(Utterance*) {
    out << "Uus Lause: " << std::endl;
}

void PrtStdout::doCloseFile() {
    out << std::endl;
}

void PrtStdout::doUtterance(Utterance* u) {
    out << "Lause: " << u->toString() << std::endl;
}

void PrtStdout::doPhrase(Phrase* r) {
    out << "    Fraas: " << r->toString() << " " << r->countLevelForNthPaarent(1, &cc) << " "
              << r->countLevelForNthPaarentFromEnd(1, &cc) << " ." << r->countChildrenFromLevel(2, &cc) << ". "
              << std::endl;
}

void PrtStdout::doToken(Token* t) {
    out << "        Token: " << t->toString() << " ." << t->countChildrenFromLevel(0, &cc) << ". " << std::endl;
}

void PrtStdout::doWord(Word* w) {
    // The escape ends at "n", which is no hex digit; a letter from a to f there would be read into
    // it.
    out << "        S\xF5na: " << w->toString() << " " << w->countLevelForNthPaarent(2, &cc) << " "
              << w->countLevelForNthPaarentFromEnd(2, &cc) << std::endl;
}

void PrtStdout::doSyllable(Syllable* s) {
    // Counting levels upwards, 1 is the word and 3 the phrase, since the token lies between them
    // at 2.
    out << "            Silp: " << s->toString() << " S\xF5nas:(" << s->countLevelForNthPaarent(1, &cc) << " "
              << s->countLevelForNthPaarentFromEnd(1, &cc) << ") Fraasis:[" << s->countLevelForNthPaarent(3, &cc) << " "
              << s->countLevelForNthPaarentFromEnd(3, &cc) << "]" << std::endl;
}

void PrtStdout::doPhoneme(Phoneme* p) {
    out << "                " << p->toString() << " " << p->countLevelForNthPaarent(2, &cc) << " "
              << p->countLevelForNthPaarentFromEnd(2, &cc) << std::endl;
}
