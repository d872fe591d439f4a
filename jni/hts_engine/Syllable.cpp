/*
 * Builds one syllable as a tree node with phoneme children and answers the positional questions
 * asked about it. The constructors fill the children once; the later queries walk the tree through
 * the inherited TreeElm helpers, so their answers depend on the syllable being linked under its
 * word and phrase. Text answers use "x" for a missing neighbour, while stress and accent stay at
 * the fixed value -1.
 */
#include "Syllable.h"

#include <string>

#include "CountCondition.h"
#include "Phoneme.h"

// The defaults describe a syllable that is alone in its word: offset 0, ordinal 1, last. The match
// with "pau" is exact and case-sensitive.
Syllable::Syllable(const std::string& str) : syllable(str), firstPhonemeNumber(0), number(1), lastInWord(true) {
    if (syllable == "pau") {
        Phoneme* pause = new Phoneme();
        pause->setIsPau(true);
        addChild(pause);
    }
}

Syllable::Syllable(const std::string& str, stemData& stIn, size_t firstPhonemeNumber, size_t n, bool last)
    : syllable(str), firstPhonemeNumber(firstPhonemeNumber), number(n), lastInWord(last) {
    // The analysis marks (quantity, palatalization, stress) are not turned
    // into phoneme flags yet; every letter gets its plain phone name.
    (void)stIn;
    // One phoneme per byte in text order, so "kala" gets four and an empty string none. "pau" has
    // no special case here: it becomes three ordinary phonemes.
    for (const char& c : syllable) addChild(new Phoneme(c));
}

std::string Syllable::toString() {
    return syllable;
}

int Syllable::igetNumberOfPhonemes() {
    return countChildrenFromLevel(toPhoneme, &CountCondition::cc) + 1;
}

std::string Syllable::igetPreviousNumberOfPhonemes() {
    TreeElm* p = getLevelPrevious();
    // The unchecked cast relies on nodes at this level being Syllables.
    return p == nullptr ? "x" : std::to_string(static_cast<Syllable*>(p)->igetNumberOfPhonemes());
}

std::string Syllable::igetNextNumberOfPhonemes() {
    TreeElm* p = getLevelNext();
    return p == nullptr ? "x" : std::to_string(static_cast<Syllable*>(p)->igetNumberOfPhonemes());
}

int Syllable::igetNumberOfSyllablesInWordBefore() {
    return countLevelForNthPaarent(toWord, &CountCondition::cc);
}

int Syllable::igetNumberOfSyllablesInWordAffter() {
    return countLevelForNthPaarentFromEnd(toWord, &CountCondition::cc);
}

int Syllable::igetNumberOfSyllablesInPhraseBefore() {
    // Same count as within the word, but bounded by the ancestor three levels up instead of one.
    return countLevelForNthPaarent(toPhrase, &CountCondition::cc);
}

int Syllable::igetNumberOfSyllablesInPhraseAffter() {
    return countLevelForNthPaarentFromEnd(toPhrase, &CountCondition::cc);
}

std::string Syllable::igetIsStressed() {
    return "-1";
}

std::string Syllable::igetIsAccented() {
    return "-1";
}

std::string Syllable::igetPreviousIsStressed() {
    TreeElm* p = getLevelPrevious();
    // Asks the neighbour itself, so this answer follows whatever igetIsStressed returns.
    return p == nullptr ? "x" : static_cast<Syllable*>(p)->igetIsStressed();
}

std::string Syllable::igetNextIsStressed() {
    TreeElm* p = getLevelNext();
    return p == nullptr ? "x" : static_cast<Syllable*>(p)->igetIsStressed();
}

std::string Syllable::igetPreviousIsAccented() {
    TreeElm* p = getLevelPrevious();
    return p == nullptr ? "x" : static_cast<Syllable*>(p)->igetIsAccented();
}

std::string Syllable::igetNextIsAccented() {
    TreeElm* p = getLevelNext();
    return p == nullptr ? "x" : static_cast<Syllable*>(p)->igetIsAccented();
}

int Syllable::igetNumberOfStressedInPhraseBefore() {
    return -1;
}

int Syllable::igetNumberOfStressedInPhraseAffter() {
    return -1;
}

int Syllable::igetNumberOfAccentedInPhraseBefore() {
    return -1;
}

int Syllable::igetNumberOfAccentedInPhraseAffter() {
    return -1;
}

int Syllable::igetNumberOfSyllablesSinceStressedBefore() {
    return -1;
}

int Syllable::igetNumberOfSyllablesSinceStressedAffter() {
    return -1;
}

int Syllable::igetNumberOfSyllablesSinceAccentedBefore() {
    return -1;
}

int Syllable::igetNumberOfSyllablesSinceAccentedAffter() {
    return -1;
}

std::string Syllable::igetSyllableVocal() {
    return "x";
}
