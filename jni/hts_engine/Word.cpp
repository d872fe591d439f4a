/*
 * Builds a word with its syllables and answers questions about its size and its place among its
 * neighbours. The counts are not stored: they are taken from the tree through the TreeElm helpers
 * at each call, so an answer holds only for the tree as it stands then. Part of speech and content
 * words have fixed answers.
 */
#include "Word.h"

#include <string>

#include "CountCondition.h"
#include "Syllabificator.h"
#include "Syllable.h"

Word::Word() {}

Word::Word(const std::string& str) : word(str) {
    // A pause word bypasses the syllabifier and takes its own text as its one syllable.
    if (word == "pau") addChild(new Syllable(word));
}

Word::Word(stemDataPair& in) : word(in.first) {
    Syllabificator::syllabify(word.c_str(), in.second, this);
}

std::string Word::toString() {
    return word;
}

int Word::igetNumberOfSyllables() {
    return countChildrenFromLevel(toSyllable, &CountCondition::cc) + 1;
}

std::string Word::igetPreviousNumberOfSyllables() {
    TreeElm* p = getLevelPrevious();
    // The downcast relies on neighbours at this level being words too; the result is text because
    // "x" must fit beside numbers.
    return p == nullptr ? "x" : std::to_string(static_cast<Word*>(p)->igetNumberOfSyllables());
}

std::string Word::igetNextNumberOfSyllables() {
    TreeElm* p = getLevelNext();
    return p == nullptr ? "x" : std::to_string(static_cast<Word*>(p)->igetNumberOfSyllables());
}

int Word::igetNumberOfWordssInPhraseBefore() {
    return countLevelForNthPaarent(toPhrase, &CountCondition::cc);
}

int Word::igetNumberOfWordssInPhraseAffter() {
    return countLevelForNthPaarentFromEnd(toPhrase, &CountCondition::cc);
}

std::string Word::igetPOS() {
    return "x";
}

std::string Word::igetPreviousPOS() {
    TreeElm* p = getLevelPrevious();
    return p == nullptr ? "x" : static_cast<Word*>(p)->igetPOS();
}

std::string Word::igetNextPOS() {
    TreeElm* p = getLevelNext();
    return p == nullptr ? "x" : static_cast<Word*>(p)->igetPOS();
}

int Word::igetNumberOfContentWordsInPhraseBefore() {
    return -1;
}

int Word::igetNumberOfContentWordsInPhraseAffter() {
    return -1;
}

int Word::igetNumberOfWordsSinceContentWordBefore() {
    return -1;
}

int Word::igetNumberOfWordsSinceContentWordAffter() {
    return -1;
}
