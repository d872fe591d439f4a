#include "Utterance.h"

#include "CountCondition.h"
#include "Phrase.h"

Utterance::Utterance(LispAna* ana) : uttNum(0), ana(ana) {}

Utterance::~Utterance() {
    delete kept;
}

std::string Utterance::toString() {
    std::string out;
    for (TreeElm* phrase : TreeElms) {
        out += phrase->toString();
        out += ' ';
    }
    return out;
}

void Utterance::startSentence(MToken& token) {
    lastBreak = 0;
    if (kept != nullptr) {
        // The sentence begins where the limited one was cut: its identifier
        // is the one in force there, not what marks after the cut set.
        uttID = keptID;
        uttNum = keptNum;
        tokenCount = keptCount;
        tokenBytes = keptBytes;
        addChild(kept);
        kept = nullptr;
        return;
    }
    // The identifier and number belong to the sentence: later tokens of the
    // same sentence do not change them.
    uttID = token.getUttID();
    uttNum = token.getUttNum();
    tokenCount = 0;
    tokenBytes = 0;
    addChild(new Phrase());
}

bool Utterance::addToken(MToken& token) {
    if (getFirstChild() == nullptr) startSentence(token);
    if (lastBreak > 0 && lastBreak == tokenCount) afterBreakID = token.getUttID();
    static_cast<Phrase*>(getLastChild())->addToken(token, ana);
    const std::string text = token.toString();
    ++tokenCount;
    tokenBytes += static_cast<long>(text.size());

    if (text == "." || text == "!" || text == "?") {
        endSentence();
        return true;
    }
    if (text == "," || text == ":") {
        addChild(new Phrase());
        lastBreak = tokenCount;
        bytesAtBreak = tokenBytes;
    }
    if (tokenLimit > 0 && (tokenCount >= tokenLimit || tokenBytes >= MAX_BYTES)) {
        endAtLimit();
        return true;
    }
    return false;
}

void Utterance::endAtLimit() {
    // With the break as the last token, its phrase is still empty and takes
    // the "." as it stands.
    if (lastBreak >= MIN_TOKENS && tokenCount > lastBreak) {
        // The break opened the last phrase, so the tokens after it are that
        // phrase, led by its pause like a first phrase: it moves as a whole.
        TreeElm* tail = TreeElms.back();
        TreeElms.pop_back();
        tail->setParentPos(nullptr, TreeElmIt());
        kept = static_cast<Phrase*>(tail);
        keptCount = tokenCount - lastBreak;
        keptBytes = tokenBytes - bytesAtBreak;
        keptID = afterBreakID;
        keptNum = uttNum + 1;
        addChild(new Phrase());
    }
    // The "." is a token of its own, so the sentence is exactly that of the
    // text with a "." at the cut.
    char dot[] = ".";
    MToken end;
    end.setToken(dot, dot + 1);
    static_cast<Phrase*>(getLastChild())->addToken(end);
    endSentence();
}

bool Utterance::endSentence() {
    if (getFirstChild() == nullptr && kept != nullptr) {
        MToken none;
        startSentence(none);
    }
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
