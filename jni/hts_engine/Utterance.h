#ifndef UTTERANCE_H
#define UTTERANCE_H

#include <string>

#include "MToken.h"
#include "TreeElm.h"

class LispAna;
class Phrase;

// The root of the sentence tree: one sentence at a time, assembled token by
// token into phrases.  Commas and colons open a new phrase; ".", "!" and "?"
// end the sentence with a closing pause token.  A sentence that reaches the
// token limit or the byte limit without an end mark is ended as if a "."
// followed its last phrase break (or, without a usable break, its last
// token); the tokens after the break are kept, already analysed, as the start
// of the next sentence.  The engine holds a whole sentence at once, so the
// limits bound its memory and the time to the first audio.
class Utterance : public TreeElm {
public:
    static constexpr int toUtterance = 0;
    static constexpr int toPhrase = 1;
    static constexpr int toToken = 2;
    static constexpr int toWord = 3;
    static constexpr int toSyllable = 4;
    static constexpr int toPhoneme = 5;

    /* MAX_TOKENS: scanned tokens at which a sentence without an end mark is ended */
    static constexpr int MAX_TOKENS = 80;
    /* MAX_BYTES: bytes of token text at which a sentence without an end mark is ended, as at MAX_TOKENS; it bounds
     * the letters, and so the phonemes, of a sentence of long words */
    static constexpr int MAX_BYTES = 500;
    /* MIN_TOKENS: tokens a sentence ended at a phrase break keeps at least */
    static constexpr int MIN_TOKENS = 10;

    /* Utterance: no phrases, empty identifier, sentence number 0; its tokens are analysed by ana (not owned, must
     * outlive the utterance; null: each token is one unanalysed word, spoken as written) */
    explicit Utterance(LispAna* ana = nullptr);
    /* ~Utterance: deletes the whole sentence and any tokens kept for the next one */
    ~Utterance() override;

    /* toString: each phrase's text followed by one space */
    std::string toString() override;

    /* addToken: adds one scanned token (copied); true when it ended the sentence, by an end mark or by the limit */
    bool addToken(MToken& token);
    /* endSentence: closes the sentence as an end mark does (a pause token at the end of the last phrase), taking up
     * tokens kept from a limited sentence first; false, doing nothing, when there are no tokens */
    bool endSentence();
    /* setTokenLimit: the token limit (MAX_TOKENS unless set); 0: sentences of any length, without the byte limit */
    void setTokenLimit(int limit) { tokenLimit = limit; }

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

private:
    /* endAtLimit: ends a sentence that reached the limit, keeping the tokens after its last usable break */
    void endAtLimit();
    /* startSentence: the first phrase of a sentence: the kept tokens if any, else a new phrase */
    void startSentence(MToken& token);

    LispAna* ana;             /* splits the tokens into words; not owned */
    int tokenLimit = MAX_TOKENS;
    int tokenCount = 0;       /* scanned tokens in the sentence */
    long tokenBytes = 0;      /* bytes of their text */
    int lastBreak = 0;        /* tokenCount at the last "," or ":", 0 when none */
    long bytesAtBreak = 0;    /* tokenBytes then */
    std::string afterBreakID; /* identifier in force when the first token after lastBreak came */
    Phrase* kept = nullptr;   /* tokens after the cut, the next sentence's first phrase; owned */
    int keptCount = 0;        /* scanned tokens in kept */
    long keptBytes = 0;       /* bytes of their text */
    std::string keptID;       /* the next sentence's identifier */
    int keptNum = 0;          /* the next sentence's number */
};

#endif
