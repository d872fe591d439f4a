#include "Printer.h"

void Printer::doOpenFile(Utterance*) {}

void Printer::doCloseFile() {}

void Printer::doUtterance(Utterance*) {}

void Printer::doPhrase(Phrase*) {}

void Printer::doToken(Token*) {}

void Printer::doWord(Word*) {}

void Printer::doSyllable(Syllable*) {}

void Printer::doPhoneme(Phoneme*) {}

// The id comes from the input text and becomes part of a path: a "/" could
// lead out of the debug directory and a NUL byte would cut the path short,
// letting an id name some other file.  Such sentences get no file.
bool Printer::idFitsFileName(const std::string& id) {
    return id.find('/') == std::string::npos && id.find('\0') == std::string::npos;
}
