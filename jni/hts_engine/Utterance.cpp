#include "Utterance.h"

#include "CountCondition.h"
#include "Phrase.h"

Utterance::Utterance() : uttNum(0) {
    me = 'u';
}

Utterance::~Utterance() {}

std::string Utterance::toString() {
    std::string out;
    for (TreeElm* phrase : TreeElms) {
        out += phrase->toString();
        out += ' ';
    }
    return out;
}

bool Utterance::addToken(MToken& token) {
    if (getFirstChild() == nullptr) {
        // The identifier and number belong to the sentence: later tokens
        // of the same sentence do not change them.
        uttID = token.getUttID();
        uttNum = token.getUttNum();
        addChild(new Phrase());
    }
    static_cast<Phrase*>(getLastChild())->addToken(token);

    const std::string text = token.toString();
    if (text == "," || text == ":") {
        addChild(new Phrase());
        return false;
    }
    if (text == "." || text == "!" || text == "?") {
        endSentence();
        return true;
    }
    return false;
}

bool Utterance::endSentence() {
    TreeElm* last = getLastChild();
    if (last == nullptr) return false;
    MToken pause;
    pause.setPau(true);
    static_cast<Phrase*>(last)->addToken(pause);
    return true;
}

int Utterance::igetNumberOfPhrases() {
    return countChildrenFromLevel(toPhrase, &CountCondition::cc) + 1;
}

int Utterance::igetNumberOfWords() {
    return countChildrenFromLevel(toWord, &CountCondition::cc) + 1;
}

int Utterance::igetNumberOfSyllables() {
    return countChildrenFromLevel(toSyllable, &CountCondition::cc) + 1;
}

std::string Utterance::igetUttID() {
    return uttID;
}

int Utterance::igetUttNum() {
    return uttNum;
}
