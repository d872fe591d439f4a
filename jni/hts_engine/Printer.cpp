#include "Printer.h"

Printer::~Printer() {}

void Printer::doOpenFile(Utterance*) {}

void Printer::doCloseFile() {}

void Printer::doUtterance(Utterance*) {}

void Printer::doPhrase(Phrase*) {}

void Printer::doToken(Token*) {}

void Printer::doWord(Word*) {}

void Printer::doSyllable(Syllable*) {}

void Printer::doPhoneme(Phoneme*) {}
