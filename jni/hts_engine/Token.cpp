#include "Token.h"

#include "InBuffer.h"
#include "LispAna.h"
#include "Word.h"
#include "ex_ctype.h"

Token::Token() : printable(true) {}

Token::Token(MToken& token, LispAna* ana)
    : tokenText(token.toString()),
      printable(true),
      marksBefore(token.marksBefore),
      spanSource(token.spanSource),
      spanFrom(token.spanFrom),
      spanTo(token.spanTo) {
    // "," and "." only shape the sentence; they carry no sound.  ":", "!"
    // and "?" go through the analysis like any other text.
    if (tokenText == "," || tokenText == ".") return;
    if (token.isPau()) {
        tokenText = "pau";
        printable = false;
        addChild(new Word(std::string("pau")));
        return;
    }

    std::string lower(tokenText);
    ex_ctype::toLower(lower);

    dequeStemDataPair words;
    if (ana && ana->CWanalysisR(words, lower.data(), lower.size())) {
        for (stemDataPair& part : words) addChild(new Word(part));
    } else {
        // Unanalysable text is still spoken, letter by letter as written.
        stemDataPair fallback;
        fallback.first = lower;
        fallback.second.pos = 'x';
        fallback.second.type = 0;
        addChild(new Word(fallback));
    }
}

Span Token::getSpan() const {
    return spanSource ? spanSource->span(spanFrom, spanTo) : Span{};
}

std::string Token::toString() {
    return tokenText;
}

void Token::setPrintable(bool in) {
    printable = in;
}

bool Token::getPrintable() {
    return printable;
}
