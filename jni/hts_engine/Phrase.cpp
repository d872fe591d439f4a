/*
 * Builds the phrase level of a sentence tree and answers counting questions about it. The
 * constructor puts a pause token in first, so tokens passed to addToken come after it. Phrase
 * keeps no counts of its own: each query asks the tree again, so an answer can change while tokens
 * are still being added.
 */
#include "Phrase.h"

#include <string>

#include "CountCondition.h"
#include "Token.h"

Phrase::Phrase() {
    MToken pause;
    pause.setPau(true);
    addChild(new Token(pause));
}

std::string Phrase::toString() {
    std::string out;
    for (TreeElm* child : TreeElms) {
        // The cast is unchecked, so every child must be a Token, as those added by the constructor
        // and addToken are.
        Token* token = static_cast<Token*>(child);
        if (token->getPrintable()) {
            out += token->toString();
            out += ' ';
        }
    }
    return out;
}

bool Phrase::addToken(MToken& token, LispAna* ana) {
    addChild(new Token(token, ana));
    return false;
}

int Phrase::igetNumberOfWords() {
    // toWord is 2, the steps down from phrase through token to word; a tree count of 4 is returned
    // as 5.
    return countChildrenFromLevel(toWord, &CountCondition::cc) + 1;
}

int Phrase::igetNumberOfSyllables() {
    return countChildrenFromLevel(toSyllable, &CountCondition::cc) + 1;
}

std::string Phrase::igetPreviousNumberOfWords() {
    TreeElm* p = getLevelPrevious();
    // The null test must precede the cast, since the first phrase has no neighbour to count.
    return p == nullptr ? "x" : std::to_string(static_cast<Phrase*>(p)->igetNumberOfWords());
}

std::string Phrase::igetNextNumberOfWords() {
    TreeElm* p = getLevelNext();
    return p == nullptr ? "x" : std::to_string(static_cast<Phrase*>(p)->igetNumberOfWords());
}

std::string Phrase::igetPreviousNumberOfSyllables() {
    TreeElm* p = getLevelPrevious();
    return p == nullptr ? "x" : std::to_string(static_cast<Phrase*>(p)->igetNumberOfSyllables());
}

std::string Phrase::igetNextNumberOfSyllables() {
    TreeElm* p = getLevelNext();
    return p == nullptr ? "x" : std::to_string(static_cast<Phrase*>(p)->igetNumberOfSyllables());
}

int Phrase::igetNumberOfPhrasesInUtteranceBefore() {
    return countLevelForNthPaarent(toUtterance, &CountCondition::cc);
}

int Phrase::igetNumberOfPhrasesInUtteranceAffter() {
    return countLevelForNthPaarentFromEnd(toUtterance, &CountCondition::cc);
}

std::string Phrase::igetTOBI() {
    return "x";
}
