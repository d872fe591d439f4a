#include "PrtLab.h"

#include <cstring>
#include <utility>

#include "HTSEng.h"
#include "Phoneme.h"
#include "Phrase.h"
#include "Syllable.h"
#include "Token.h"
#include "Utterance.h"
#include "Word.h"

namespace {

std::string num(int v) {
    return std::to_string(v);
}

}  // namespace

PrtLab::PrtLab() = default;

PrtLab::~PrtLab() {
    // No engine call here: a sentence still open at destruction is dropped.
    PrtLab::cleanLines();
}

void PrtLab::doOpenFile(Utterance* u) {
    doCloseFile();
    if (!toFile) return;
    const std::string id = u->igetUttID();
    if (!idFitsFileName(id)) return;
    labPtf.open(outPathFolder + id + ".lab", std::ios::out | std::ios::trunc | std::ios::binary);
    if (labPtf.is_open()) labPtf.clear();
}

void PrtLab::doCloseFile() {
    if (HTSengine != nullptr) printLines();
    // Released even without an engine: lines collected before the engine
    // was unbound must not reach the next sentence.
    cleanLines();
    if (labPtf.is_open()) labPtf.close();
}

void PrtLab::doUtterance(Utterance* u) {
    labTextU = "/J:" + num(u->igetNumberOfSyllables());
    labTextU += "+" + num(u->igetNumberOfWords());
    labTextU += "-" + num(u->igetNumberOfPhrases());
    if (printUttToFile && labPtf.is_open()) labPtf << u->toString() << '\n';
}

void PrtLab::doPhrase(Phrase* r) {
    labTextR = "/G:" + r->igetPreviousNumberOfSyllables();
    labTextR += "_" + r->igetPreviousNumberOfWords();
    labTextR += "/H:" + num(r->igetNumberOfSyllables());
    labTextR += "=" + num(r->igetNumberOfWords());
    labTextR += "^" + num(r->igetNumberOfPhrasesInUtteranceBefore());
    labTextR += "=" + num(r->igetNumberOfPhrasesInUtteranceAffter());
    labTextR += "|" + r->igetTOBI();
    labTextR += "/I:" + r->igetNextNumberOfSyllables();
    labTextR += "=" + r->igetNextNumberOfWords();
}

void PrtLab::doToken(Token*) {
    labTextT.clear();
}

void PrtLab::doWord(Word* w) {
    labTextW = "/D:" + w->igetPreviousPOS();
    labTextW += "_" + w->igetPreviousNumberOfSyllables();
    labTextW += "/E:" + w->igetPOS();
    labTextW += "+" + num(w->igetNumberOfSyllables());
    labTextW += "@" + num(w->igetNumberOfWordssInPhraseBefore());
    labTextW += "+" + num(w->igetNumberOfWordssInPhraseAffter());
    labTextW += "&" + num(w->igetNumberOfContentWordsInPhraseBefore());
    labTextW += "+" + num(w->igetNumberOfContentWordsInPhraseAffter());
    labTextW += "#" + num(w->igetNumberOfWordsSinceContentWordBefore());
    labTextW += "+" + num(w->igetNumberOfWordsSinceContentWordAffter());
    labTextW += "/F:" + w->igetNextPOS();
    labTextW += "_" + w->igetNextNumberOfSyllables();
}

void PrtLab::doSyllable(Syllable* s) {
    labTextS = "/A:" + s->igetPreviousIsStressed();
    labTextS += "_" + s->igetPreviousIsAccented();
    labTextS += "_" + s->igetPreviousNumberOfPhonemes();
    labTextS += "/B:" + s->igetIsStressed();
    labTextS += "-" + s->igetIsAccented();
    labTextS += "-" + num(s->igetNumberOfPhonemes());
    labTextS += "@" + num(s->igetNumberOfSyllablesInWordBefore());
    labTextS += "-" + num(s->igetNumberOfSyllablesInWordAffter());
    labTextS += "&" + num(s->igetNumberOfSyllablesInPhraseBefore());
    labTextS += "-" + num(s->igetNumberOfSyllablesInPhraseAffter());
    labTextS += "#" + num(s->igetNumberOfStressedInPhraseBefore());
    labTextS += "-" + num(s->igetNumberOfStressedInPhraseAffter());
    labTextS += "$" + num(s->igetNumberOfAccentedInPhraseBefore());
    labTextS += "-" + num(s->igetNumberOfAccentedInPhraseAffter());
    labTextS += "!" + num(s->igetNumberOfSyllablesSinceStressedBefore());
    labTextS += "-" + num(s->igetNumberOfSyllablesSinceStressedAffter());
    labTextS += ";" + num(s->igetNumberOfSyllablesSinceAccentedBefore());
    labTextS += "-" + num(s->igetNumberOfSyllablesSinceAccentedAffter());
    labTextS += "|" + s->igetSyllableVocal();
    labTextS += "/C:" + s->igetNextIsStressed();
    // The voice was trained with the current syllable's accent in this
    // field, not the next syllable's; it must stay that way.
    labTextS += "+" + s->igetIsAccented();
    labTextS += "+" + s->igetNextNumberOfPhonemes();
}

void PrtLab::doPhoneme(Phoneme* p) {
    labTextP = p->igetPreviousPreviousPhoneme();
    labTextP += "^" + p->igetPreviousPhoneme();
    labTextP += "-" + p->igetCurrentPhoneme();
    labTextP += "+" + p->igetNextPhoneme();
    labTextP += "=" + p->igetNextNextPhoneme();
    labTextP += "@" + num(p->igetNumberOfPhonemesInSyllableBefore());
    labTextP += "_" + num(p->igetNumberOfPhonemesInSyllableAffter());
    printLine();
}

void PrtLab::setOutPath(std::string dir) {
    outPathFolder = std::move(dir);
    setPrintToFile(true);
}

void PrtLab::setHTSeng(HTSEng* e) {
    HTSengine = e;
}

void PrtLab::setPrintUttToFile(bool on) {
    printUttToFile = on;
}

void PrtLab::setPrintToFile(bool on) {
    toFile = on;
    if (!on) doCloseFile();
}

void PrtLab::printLine() {
    std::string line;
    line.reserve(labTextP.size() + labTextS.size() + labTextW.size() + labTextT.size() + labTextR.size() +
                 labTextU.size() + 1);
    line += labTextP;
    line += labTextS;
    line += labTextW;
    line += labTextT;
    line += labTextR;
    line += labTextU;
    line += '\n';
    if (toFile && labPtf.is_open()) labPtf << line;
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
