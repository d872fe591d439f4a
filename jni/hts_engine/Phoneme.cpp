/*
 * Turns a Latin-9 letter and its flags into the phone name used in labels, and answers questions
 * about the sound's place among its neighbours. The name is cached in outString, so the setters
 * rebuild it after storing their flag. Neighbour lookups follow the level links of TreeElm and
 * read that cached name, while the position counts are left to the tree's counting calls.
 */
#include "Phoneme.h"

#include "CountCondition.h"
#include "ex_ctype.h"

// The out string stays empty here until a setter runs; setIsPau(true) then makes it "pau".
Phoneme::Phoneme() : palatalized(false), q3(false), stressed(false), pau(false), phoneme(0) {}

Phoneme::Phoneme(const char& in) : palatalized(false), q3(false), stressed(false), pau(false), phoneme(in) {
    makeOutString();
}

std::string Phoneme::toString() {
    return outString;
}

bool Phoneme::getIsPau() {
    return pau;
}

bool Phoneme::getIsPpalatalized() {
    return palatalized;
}

bool Phoneme::getIsQ3() {
    return q3;
}

bool Phoneme::getIsStressed() {
    return stressed;
}

void Phoneme::setIsPau(bool in) {
    pau = in;
    makeOutString();
}

void Phoneme::setIsPpalatalized(bool in) {
    palatalized = in;
    makeOutString();
}

void Phoneme::setIsQ3(bool in) {
    q3 = in;
    makeOutString();
}

void Phoneme::setIsStressed(bool in) {
    stressed = in;
    makeOutString();
}

void Phoneme::makeOutString() {
    // A pause returns before the suffixes are added, so its name stays exactly "pau" even with q3
    // set; PhraseCutter::isPause looks for "pau+" in the label.
    if (pau) {
        outString = "pau";
        return;
    }
    // The cast keeps letters above 0x7F from becoming negative indexes where char is signed.
    const unsigned char c = ex_ctype::iso15lower[static_cast<unsigned char>(phoneme)];
    switch (c) {
        case 0xF5:
            outString = "q";
            break;  // õ
        case 0xE4:
            outString = "x";
            break;  // ä
        case 0xF6:
            outString = "c";
            break;  // ö
        case 0xFC:
            outString = "y";
            break;  // ü
        default:
            // š (0xA8) and ž (0xB8) differ only in bit 4; both sound as "sh".
            if ((c & ~0x10) == 0xA8)
                outString = "sh";
            else
                outString.assign(1, static_cast<char>(c));
            break;
    }
    // The order of the suffixes is fixed: a palatalized "t" in third quantity becomes "ty:".
    if (palatalized) outString += 'y';
    if (q3) outString += ':';
}

std::string Phoneme::igetCurrentPhoneme() {
    return pau ? std::string("pau") : outString;
}

std::string Phoneme::igetPreviousPhoneme() {
    TreeElm* p = getLevelPrevious();
    return p == nullptr ? "x" : static_cast<Phoneme*>(p)->igetCurrentPhoneme();
}

std::string Phoneme::igetNextPhoneme() {
    TreeElm* p = getLevelNext();
    return p == nullptr ? "x" : static_cast<Phoneme*>(p)->igetCurrentPhoneme();
}

// Steps back once and asks that neighbour for its own previous phoneme, so "x" comes back whether
// the first or the second step finds nothing.
std::string Phoneme::igetPreviousPreviousPhoneme() {
    TreeElm* p = getLevelPrevious();
    return p == nullptr ? "x" : static_cast<Phoneme*>(p)->igetPreviousPhoneme();
}

std::string Phoneme::igetNextNextPhoneme() {
    TreeElm* p = getLevelNext();
    return p == nullptr ? "x" : static_cast<Phoneme*>(p)->igetNextPhoneme();
}

int Phoneme::igetNumberOfPhonemesInSyllableBefore() {
    return countLevelForNthPaarent(toSyllable, &CountCondition::cc);
}

int Phoneme::igetNumberOfPhonemesInSyllableAffter() {
    return countLevelForNthPaarentFromEnd(toSyllable, &CountCondition::cc);
}

bool Phoneme::getIsFirst() {
    return getLevelPrevious() == nullptr;
}

bool Phoneme::getIsLast() {
    return getLevelNext() == nullptr;
}
