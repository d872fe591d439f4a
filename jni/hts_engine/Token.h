#ifndef TOKEN_H
#define TOKEN_H

#include <string>

#include "MToken.h"
#include "TreeElm.h"

// One scanned token: its text as scanned and one word per analysed part.
class LispAna;

class Token : public TreeElm {
public:
    static constexpr int toUtterance = 2;
    static constexpr int toPhrase = 1;
    static constexpr int toToken = 0;
    static constexpr int toWord = 1;
    static constexpr int toSyllable = 2;
    static constexpr int toPhoneme = 3;

    /* Token: printable, empty text, no words */
    Token();
    /* Token: copies the record's text and builds the words ("," and "." get none, a pause the word "pau"), split
     * into parts by ana (not kept; null: the text is one unanalysed word, spoken as written) */
    explicit Token(MToken& token, LispAna* ana = nullptr);
    ~Token() override = default;

    /* toString: the text as scanned, or "pau" */
    std::string toString() override;

    /* setPrintable: whether Phrase::toString shows this token */
    void setPrintable(bool in);
    /* getPrintable: whether Phrase::toString shows this token; false for pauses */
    bool getPrintable();
    /* getMarksBefore: the speech marks that stood in the text just before this token */
    int getMarksBefore() const { return marksBefore; }
    /* getSpan: the span of the caller's text the token was read from (shared by the tokens of one written item);
     * empty for a pause; asked while its source is still being read */
    Span getSpan() const;

protected:
    std::string tokenText;
    bool printable;
    int marksBefore = 0;
    InBuffer* spanSource = nullptr;  // not owned; null: no span
    size_t spanFrom = 0;
    size_t spanTo = 0;
};

#endif
