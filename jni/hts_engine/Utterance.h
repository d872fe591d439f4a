#ifndef UTTERANCE_H
#define UTTERANCE_H

#include <string>

#include "MToken.h"
#include "TreeElm.h"

// The root of the sentence tree: one sentence at a time, assembled token by
// token into phrases.  Commas and colons open a new phrase; ".", "!" and "?"
// end the sentence with a closing pause token.
class Utterance : public TreeElm {
public:
    static constexpr int toUtterance = 0;
    static constexpr int toPhrase = 1;
    static constexpr int toToken = 2;
    static constexpr int toWord = 3;
    static constexpr int toSyllable = 4;
    static constexpr int toPhoneme = 5;

    /* Utterance: no phrases, empty identifier, sentence number 0 */
    Utterance();
    /* ~Utterance: deletes the whole sentence */
    ~Utterance() override;

    /* toString: each phrase's text followed by one space */
    std::string toString() override;

    /* addToken: adds one scanned token (copied); true when it ended the sentence */
    bool addToken(MToken& token);
    /* endSentence: closes the sentence as an end mark does (a pause token at the end of the last phrase); false, doing
     * nothing, without phrases */
    bool endSentence();

    /* igetNumberOfPhrases: phrases in the utterance */
    int igetNumberOfPhrases();
    /* igetNumberOfWords: words in the utterance, pause words included */
    int igetNumberOfWords();
    /* igetNumberOfSyllables: syllables in the utterance, pause syllables included */
    int igetNumberOfSyllables();
    /* igetUttID: a copy of the identifier taken from the sentence's first token */
    std::string igetUttID();
    /* igetUttNum: the sentence number taken from the sentence's first token */
    int igetUttNum();

protected:
    std::string uttID;
    int uttNum;
};

#endif
