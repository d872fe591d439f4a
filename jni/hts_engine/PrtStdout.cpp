/*
 * Prints the tree walk to std::cout as it happens, one line per node, indented by depth; no text
 * is kept between hooks. Positions come in pairs, the nodes before and after within an ancestor,
 * which is picked by its distance in levels. Each line ends in endl, so it is flushed at once.
 */
#include "PrtStdout.h"

#include <iostream>

#include "Phoneme.h"
#include "Phrase.h"
#include "Syllable.h"
#include "Token.h"
#include "Utterance.h"
#include "Word.h"

PrtStdout::~PrtStdout() {
    PrtStdout::doCloseFile();
}

void PrtStdout::doOpenFile(Utterance*) {
    std::cout << "Uus Lause: " << std::endl;
}

void PrtStdout::doCloseFile() {
    std::cout << std::endl;
}

void PrtStdout::doUtterance(Utterance* u) {
    std::cout << "Lause: " << u->toString() << std::endl;
}

void PrtStdout::doPhrase(Phrase* r) {
    std::cout << "    Fraas: " << r->toString() << " " << r->countLevelForNthPaarent(1, &cc) << " "
              << r->countLevelForNthPaarentFromEnd(1, &cc) << " ." << r->countChildrenFromLevel(2, &cc) << ". "
              << std::endl;
}

void PrtStdout::doToken(Token* t) {
    std::cout << "        Token: " << t->toString() << " ." << t->countChildrenFromLevel(0, &cc) << ". " << std::endl;
}

// Two levels up from a word, past its token, is the phrase: the second of three words prints "1
// 1".
void PrtStdout::doWord(Word* w) {
    std::cout << "        S\xF5na: " << w->toString() << " " << w->countLevelForNthPaarent(2, &cc) << " "
              << w->countLevelForNthPaarentFromEnd(2, &cc) << std::endl;
}

// One level up is the word; three, past word and token, the phrase.
void PrtStdout::doSyllable(Syllable* s) {
    std::cout << "            Silp: " << s->toString() << " S\xF5nas:(" << s->countLevelForNthPaarent(1, &cc) << " "
              << s->countLevelForNthPaarentFromEnd(1, &cc) << ") Fraasis:[" << s->countLevelForNthPaarent(3, &cc) << " "
              << s->countLevelForNthPaarentFromEnd(3, &cc) << "]" << std::endl;
}

void PrtStdout::doPhoneme(Phoneme* p) {
    std::cout << "                " << p->toString() << " " << p->countLevelForNthPaarent(2, &cc) << " "
              << p->countLevelForNthPaarentFromEnd(2, &cc) << std::endl;
}
