#ifndef SYLLABLE_H
#define SYLLABLE_H

#include <cstddef>
#include <string>

#include "LispAna.h"
#include "TreeElm.h"

// One syllable of a word: its letters and one phoneme per letter.
class Syllable : public TreeElm {
public:
    static constexpr int toUtterance = 4;
    static constexpr int toPhrase = 3;
    static constexpr int toToken = 2;
    static constexpr int toWord = 1;
    static constexpr int toSyllable = 0;
    static constexpr int toPhoneme = 1;

    /* Syllable: text str; "pau" gets the one pause phoneme, any other text none */
    explicit Syllable(const std::string& str);
    /* Syllable: text str with one phoneme per byte; position, ordinal and last are recorded, stIn is not consulted */
    Syllable(const std::string& str, stemData& stIn, size_t firstPhonemeNumber, size_t n, bool last);
    ~Syllable() override = default;

    /* toString: the syllable's letters */
    std::string toString() override;

    /* getFirstPhonemeNumber: byte offset of the first letter within the word (0 for a pause) */
    size_t getFirstPhonemeNumber() const { return firstPhonemeNumber; }
    /* getNumber: ordinal within the word, from 1 */
    size_t getNumber() const { return number; }
    /* getIsLastInWord: whether the syllable was closed by the end of the word */
    bool getIsLastInWord() const { return lastInWord; }

    /* igetNumberOfPhonemes: phonemes in the syllable */
    int igetNumberOfPhonemes();
    /* igetPreviousNumberOfPhonemes: phoneme count of the previous syllable as text, "x" if none */
    std::string igetPreviousNumberOfPhonemes();
    /* igetNextNumberOfPhonemes: phoneme count of the next syllable as text, "x" if none */
    std::string igetNextNumberOfPhonemes();
    /* igetNumberOfSyllablesInWordBefore: syllables before this one in its word */
    int igetNumberOfSyllablesInWordBefore();
    /* igetNumberOfSyllablesInWordAffter: syllables after this one in its word */
    int igetNumberOfSyllablesInWordAffter();
    /* igetNumberOfSyllablesInPhraseBefore: syllables before this one in its phrase */
    int igetNumberOfSyllablesInPhraseBefore();
    /* igetNumberOfSyllablesInPhraseAffter: syllables after this one in its phrase */
    int igetNumberOfSyllablesInPhraseAffter();
    /* igetIsStressed: not determined: "-1" */
    std::string igetIsStressed();
    /* igetIsAccented: not determined: "-1" */
    std::string igetIsAccented();
    /* igetPreviousIsStressed: "-1" when a previous syllable exists, else "x" */
    std::string igetPreviousIsStressed();
    /* igetNextIsStressed: "-1" when a next syllable exists, else "x" */
    std::string igetNextIsStressed();
    /* igetPreviousIsAccented: "-1" when a previous syllable exists, else "x" */
    std::string igetPreviousIsAccented();
    /* igetNextIsAccented: "-1" when a next syllable exists, else "x" */
    std::string igetNextIsAccented();
    /* igetNumberOfStressedInPhraseBefore: not determined: -1 */
    int igetNumberOfStressedInPhraseBefore();
    /* igetNumberOfStressedInPhraseAffter: not determined: -1 */
    int igetNumberOfStressedInPhraseAffter();
    /* igetNumberOfAccentedInPhraseBefore: not determined: -1 */
    int igetNumberOfAccentedInPhraseBefore();
    /* igetNumberOfAccentedInPhraseAffter: not determined: -1 */
    int igetNumberOfAccentedInPhraseAffter();
    /* igetNumberOfSyllablesSinceStressedBefore: not determined: -1 */
    int igetNumberOfSyllablesSinceStressedBefore();
    /* igetNumberOfSyllablesSinceStressedAffter: not determined: -1 */
    int igetNumberOfSyllablesSinceStressedAffter();
    /* igetNumberOfSyllablesSinceAccentedBefore: not determined: -1 */
    int igetNumberOfSyllablesSinceAccentedBefore();
    /* igetNumberOfSyllablesSinceAccentedAffter: not determined: -1 */
    int igetNumberOfSyllablesSinceAccentedAffter();
    /* igetSyllableVocal: the syllable's vowel, not determined: "x" */
    std::string igetSyllableVocal();

protected:
    std::string syllable;

private:
    size_t firstPhonemeNumber;
    size_t number;
    bool lastInWord;
};

#endif
