#include "PrtLab.h"

#include <charconv>
#include <cstring>

#include "HTSEng.h"
#include "Phoneme.h"
#include "Phrase.h"
#include "Syllable.h"
#include "Token.h"
#include "Utterance.h"
#include "Word.h"

namespace {

// Levels of the sentence index, as the level distances count them.
const int kUtt = 0, kPhrase = Utterance::toPhrase, kWord = Utterance::toWord, kSyl = Utterance::toSyllable,
          kPhon = Utterance::toPhoneme;

void appendInt(std::string& s, int v) {
    char buf[16];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

}  // namespace

PrtLab::PrtLab() = default;

PrtLab::~PrtLab() {
    // No engine call here: a sentence still open at destruction is dropped.
    PrtLab::cleanLines();
}

void PrtLab::doOpenFile(Utterance* u) {
    doCloseFile();
    openSentenceFile(u, ".lab");
}

void PrtLab::doCloseFile() {
    if (HTSengine != nullptr) printLines();
    // Released even without an engine: lines collected before the engine
    // was unbound must not reach the next sentence.
    cleanLines();
    closeOutput();
    // The tree is emptied after the sentence; its nodes' addresses will be
    // reused by the next one.
    index.clear();
}

int PrtLab::locate(int level, TreeElm* e) {
    int i = index.find(level, e, expected[level]);
    if (i < 0) {
        // A hook called outside a print walk, or on another tree.
        TreeElm* root = e;
        while (root->getParent() != nullptr) root = root->getParent();
        index.build(root);
        i = index.find(level, e, expected[level]);
    }
    expected[level] = i + 1;
    return i;
}

void PrtLab::appendSize(std::string& s, int level, int i, int k) {
    if (index.at(level, i) == nullptr)
        s += 'x';
    else
        appendInt(s, index.size(level, i, k));
}

void PrtLab::doUtterance(Utterance* u) {
    index.build(u);
    for (int& e : expected) e = 0;
    locate(kUtt, u);
    labTextU.assign("/J:");
    appendInt(labTextU, index.size(kUtt, 0, Utterance::toSyllable));
    labTextU += '+';
    appendInt(labTextU, index.size(kUtt, 0, Utterance::toWord));
    labTextU += '-';
    appendInt(labTextU, index.size(kUtt, 0, Utterance::toPhrase));
    if (printUttToFile && isOpen()) {
        write(u->toString());
        write("\n", 1);
    }
}

void PrtLab::doPhrase(Phrase* r) {
    const int i = locate(kPhrase, r);
    labTextR.assign("/G:");
    appendSize(labTextR, kPhrase, i - 1, Phrase::toSyllable);
    labTextR += '_';
    appendSize(labTextR, kPhrase, i - 1, Phrase::toWord);
    labTextR += "/H:";
    appendInt(labTextR, index.size(kPhrase, i, Phrase::toSyllable));
    labTextR += '=';
    appendInt(labTextR, index.size(kPhrase, i, Phrase::toWord));
    labTextR += '^';
    appendInt(labTextR, index.before(kPhrase, i, Phrase::toUtterance));
    labTextR += '=';
    appendInt(labTextR, index.after(kPhrase, i, Phrase::toUtterance));
    labTextR += '|';
    labTextR += r->igetTOBI();
    labTextR += "/I:";
    appendSize(labTextR, kPhrase, i + 1, Phrase::toSyllable);
    labTextR += '=';
    appendSize(labTextR, kPhrase, i + 1, Phrase::toWord);
}

void PrtLab::doToken(Token*) {
    labTextT.clear();
}

void PrtLab::doWord(Word* w) {
    const int i = locate(kWord, w);
    Word* prev = static_cast<Word*>(index.at(kWord, i - 1));
    Word* next = static_cast<Word*>(index.at(kWord, i + 1));
    labTextW.assign("/D:");
    labTextW += prev == nullptr ? "x" : prev->igetPOS();
    labTextW += '_';
    appendSize(labTextW, kWord, i - 1, Word::toSyllable);
    labTextW += "/E:";
    labTextW += w->igetPOS();
    labTextW += '+';
    appendInt(labTextW, index.size(kWord, i, Word::toSyllable));
    labTextW += '@';
    appendInt(labTextW, index.before(kWord, i, Word::toPhrase));
    labTextW += '+';
    appendInt(labTextW, index.after(kWord, i, Word::toPhrase));
    labTextW += '&';
    appendInt(labTextW, w->igetNumberOfContentWordsInPhraseBefore());
    labTextW += '+';
    appendInt(labTextW, w->igetNumberOfContentWordsInPhraseAffter());
    labTextW += '#';
    appendInt(labTextW, w->igetNumberOfWordsSinceContentWordBefore());
    labTextW += '+';
    appendInt(labTextW, w->igetNumberOfWordsSinceContentWordAffter());
    labTextW += "/F:";
    labTextW += next == nullptr ? "x" : next->igetPOS();
    labTextW += '_';
    appendSize(labTextW, kWord, i + 1, Word::toSyllable);
}

void PrtLab::doSyllable(Syllable* s) {
    const int i = locate(kSyl, s);
    Syllable* prev = static_cast<Syllable*>(index.at(kSyl, i - 1));
    Syllable* next = static_cast<Syllable*>(index.at(kSyl, i + 1));
    labTextS.assign("/A:");
    labTextS += prev == nullptr ? "x" : prev->igetIsStressed();
    labTextS += '_';
    labTextS += prev == nullptr ? "x" : prev->igetIsAccented();
    labTextS += '_';
    appendSize(labTextS, kSyl, i - 1, Syllable::toPhoneme);
    labTextS += "/B:";
    labTextS += s->igetIsStressed();
    labTextS += '-';
    labTextS += s->igetIsAccented();
    labTextS += '-';
    appendInt(labTextS, index.size(kSyl, i, Syllable::toPhoneme));
    labTextS += '@';
    appendInt(labTextS, index.before(kSyl, i, Syllable::toWord));
    labTextS += '-';
    appendInt(labTextS, index.after(kSyl, i, Syllable::toWord));
    labTextS += '&';
    appendInt(labTextS, index.before(kSyl, i, Syllable::toPhrase));
    labTextS += '-';
    appendInt(labTextS, index.after(kSyl, i, Syllable::toPhrase));
    labTextS += '#';
    appendInt(labTextS, s->igetNumberOfStressedInPhraseBefore());
    labTextS += '-';
    appendInt(labTextS, s->igetNumberOfStressedInPhraseAffter());
    labTextS += '$';
    appendInt(labTextS, s->igetNumberOfAccentedInPhraseBefore());
    labTextS += '-';
    appendInt(labTextS, s->igetNumberOfAccentedInPhraseAffter());
    labTextS += '!';
    appendInt(labTextS, s->igetNumberOfSyllablesSinceStressedBefore());
    labTextS += '-';
    appendInt(labTextS, s->igetNumberOfSyllablesSinceStressedAffter());
    labTextS += ';';
    appendInt(labTextS, s->igetNumberOfSyllablesSinceAccentedBefore());
    labTextS += '-';
    appendInt(labTextS, s->igetNumberOfSyllablesSinceAccentedAffter());
    labTextS += '|';
    labTextS += s->igetSyllableVocal();
    labTextS += "/C:";
    labTextS += next == nullptr ? "x" : next->igetIsStressed();
    // The voice was trained with the current syllable's accent in this
    // field, not the next syllable's; it must stay that way.
    labTextS += '+';
    labTextS += s->igetIsAccented();
    labTextS += '+';
    appendSize(labTextS, kSyl, i + 1, Syllable::toPhoneme);
}

void PrtLab::doPhoneme(Phoneme* p) {
    const int i = locate(kPhon, p);
    labTextP.clear();
    for (int d = -2; d <= 2; ++d) {
        static const char kSep[] = {'\0', '^', '-', '+', '='};
        if (d > -2) labTextP += kSep[d + 2];
        const Phoneme* q = static_cast<const Phoneme*>(index.at(kPhon, i + d));
        if (q == nullptr)
            labTextP += 'x';
        else
            labTextP += q->getOutString();
    }
    labTextP += '@';
    appendInt(labTextP, index.before(kPhon, i, Phoneme::toSyllable));
    labTextP += '_';
    appendInt(labTextP, index.after(kPhon, i, Phoneme::toSyllable));
    printLine();
}

void PrtLab::setHTSeng(HTSEng* e) {
    HTSengine = e;
}

void PrtLab::printLine() {
    line.assign(labTextP);
    line += labTextS;
    line += labTextW;
    line += labTextT;
    line += labTextR;
    line += labTextU;
    line += '\n';
    if (toFile) write(line);
    if (HTSengine != nullptr) {
        char* buf = new char[line.size() + 1];
        std::memcpy(buf, line.c_str(), line.size() + 1);
        labs.push_back(buf);
    }
}

void PrtLab::cleanLines() {
    for (char* l : labs) delete[] l;
    labs.clear();
}

void PrtLab::printLines() {
    if (HTSengine != nullptr && !labs.empty()) HTSengine->synt(labs.data(), labs.size());
}
