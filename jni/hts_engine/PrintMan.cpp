/*
 * Drives the printers over one sentence tree, level by level from utterance to phoneme. Each Pt
 * method calls the printers at its node and then descends into the children, so printers see the
 * nodes in the same order.
 */
#include "PrintMan.h"

#include "Phoneme.h"
#include "Phrase.h"
#include "Syllable.h"
#include "Token.h"
#include "Utterance.h"
#include "Word.h"

PrintMan::PrintMan() = default;

void PrintMan::addPrinter(Printer* p) {
    printers.push_back(p);
}

void PrintMan::PrintTree(Utterance* u) {
    // The stop check is asked once, before opening, so a sentence that has begun is walked to its
    // end and closed. It runs even when there are no printers.
    if (isStopped() || printers.empty()) return;
    openFile(u);
    PtUtterance(u);
    closeFile();
}

void PrintMan::openFile(Utterance* u) {
    for (Printer* p : printers) p->doOpenFile(u);
}

void PrintMan::closeFile() {
    for (Printer* p : printers) p->doCloseFile();
}

// The tree is strictly layered, so every child of a node of one level is a
// node of the next level down.

void PrintMan::PtUtterance(Utterance* u) {
    for (Printer* p : printers) p->doUtterance(u);
    // getNext has to stay among siblings; following level links instead would show later phrases'
    // nodes repeatedly.
    for (TreeElm* c = u->getFirstChild(); c != nullptr; c = c->getNext()) PtPhrase(static_cast<Phrase*>(c));
}

void PrintMan::PtPhrase(Phrase* r) {
    for (Printer* p : printers) p->doPhrase(r);
    for (TreeElm* c = r->getFirstChild(); c != nullptr; c = c->getNext()) PtToken(static_cast<Token*>(c));
}

void PrintMan::PtToken(Token* t) {
    for (Printer* p : printers) p->doToken(t);
    for (TreeElm* c = t->getFirstChild(); c != nullptr; c = c->getNext()) PtWord(static_cast<Word*>(c));
}

void PrintMan::PtWord(Word* w) {
    for (Printer* p : printers) p->doWord(w);
    for (TreeElm* c = w->getFirstChild(); c != nullptr; c = c->getNext()) PtSyllable(static_cast<Syllable*>(c));
}

void PrintMan::PtSyllable(Syllable* s) {
    for (Printer* p : printers) p->doSyllable(s);
    for (TreeElm* c = s->getFirstChild(); c != nullptr; c = c->getNext()) PtPhoneme(static_cast<Phoneme*>(c));
}

void PrintMan::PtPhoneme(Phoneme* p) {
    for (Printer* pr : printers) pr->doPhoneme(p);
}
