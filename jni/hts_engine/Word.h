#ifndef WORD_H
#define WORD_H

#include <string>

#include "LispAna.h"
#include "TreeElm.h"

// One word or compound part of a token, cut into syllables.
class Word : public TreeElm {
public:
    static constexpr int toUtterance = 3;
    static constexpr int toPhrase = 2;
    static constexpr int toToken = 1;
    static constexpr int toWord = 0;
    static constexpr int toSyllable = 1;
    static constexpr int toPhoneme = 2;

    /* Word: empty text, no syllables */
    Word();
    /* Word: text str; "pau" gets the pause syllable, any other text none */
    explicit Word(const std::string& str);
    /* Word: the analysed part in.first, syllabified with its analysis in.second */
    explicit Word(stemDataPair& in);
    ~Word() override = default;

    /* toString: the word's text */
    std::string toString() override;

    /* igetNumberOfSyllables: syllables in the word (negative when it has none) */
    int igetNumberOfSyllables();
    /* igetPreviousNumberOfSyllables: syllable count of the previous word as text, "x" if none */
    std::string igetPreviousNumberOfSyllables();
    /* igetNextNumberOfSyllables: syllable count of the next word as text, "x" if none */
    std::string igetNextNumberOfSyllables();
    /* igetNumberOfWordssInPhraseBefore: words before this one in its phrase */
    int igetNumberOfWordssInPhraseBefore();
    /* igetNumberOfWordssInPhraseAffter: words after this one in its phrase */
    int igetNumberOfWordssInPhraseAffter();
    /* igetPOS: part of speech, not determined: "x" */
    std::string igetPOS();
    /* igetPreviousPOS: part of speech of the previous word: "x" */
    std::string igetPreviousPOS();
    /* igetNextPOS: part of speech of the next word: "x" */
    std::string igetNextPOS();
    /* igetNumberOfContentWordsInPhraseBefore: not determined: -1 */
    int igetNumberOfContentWordsInPhraseBefore();
    /* igetNumberOfContentWordsInPhraseAffter: not determined: -1 */
    int igetNumberOfContentWordsInPhraseAffter();
    /* igetNumberOfWordsSinceContentWordBefore: not determined: -1 */
    int igetNumberOfWordsSinceContentWordBefore();
    /* igetNumberOfWordsSinceContentWordAffter: not determined: -1 */
    int igetNumberOfWordsSinceContentWordAffter();

protected:
    std::string word;
};

#endif
