#ifndef PHRASE_H
#define PHRASE_H

#include <string>

#include "MToken.h"
#include "TreeElm.h"

// One phrase of a sentence: a leading pause token, then the scanned tokens.
class LispAna;

class Phrase : public TreeElm {
public:
    static constexpr int toUtterance = 1;
    static constexpr int toPhrase = 0;
    static constexpr int toToken = 1;
    static constexpr int toWord = 2;
    static constexpr int toSyllable = 3;
    static constexpr int toPhoneme = 4;

    /* Phrase: a phrase holding only its leading pause token */
    Phrase();
    ~Phrase() override = default;

    /* toString: each printable token's text followed by one space (pauses not shown) */
    std::string toString() override;

    /* addToken: appends a Token built from token and analysed by ana (null: not analysed); always false */
    bool addToken(MToken& token, LispAna* ana = nullptr);

    /* igetNumberOfWords: words in the phrase, its pause words included */
    int igetNumberOfWords();
    /* igetNumberOfSyllables: syllables in the phrase */
    int igetNumberOfSyllables();
    /* igetPreviousNumberOfWords: word count of the previous phrase as text, "x" if none */
    std::string igetPreviousNumberOfWords();
    /* igetNextNumberOfWords: word count of the next phrase as text, "x" if none */
    std::string igetNextNumberOfWords();
    /* igetPreviousNumberOfSyllables: syllable count of the previous phrase as text, "x" if none */
    std::string igetPreviousNumberOfSyllables();
    /* igetNextNumberOfSyllables: syllable count of the next phrase as text, "x" if none */
    std::string igetNextNumberOfSyllables();
    /* igetNumberOfPhrasesInUtteranceBefore: phrases before this one */
    int igetNumberOfPhrasesInUtteranceBefore();
    /* igetNumberOfPhrasesInUtteranceAffter: phrases after this one */
    int igetNumberOfPhrasesInUtteranceAffter();
    /* igetTOBI: the phrase's ToBI tone, not determined: "x" */
    std::string igetTOBI();
};

#endif
