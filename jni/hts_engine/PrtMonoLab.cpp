#include "PrtMonoLab.h"

#include <utility>

#include "Phoneme.h"
#include "Utterance.h"

PrtMonoLab::PrtMonoLab() = default;

PrtMonoLab::~PrtMonoLab() = default;

void PrtMonoLab::doOpenFile(Utterance* u) {
    doCloseFile();
    if (!toFile) return;
    const std::string id = u->igetUttID();
    if (!idFitsFileName(id)) return;
    labPtf.open(outPathFolder + id + ".m" + ".lab", std::ios::out | std::ios::trunc | std::ios::binary);
    if (labPtf.is_open()) labPtf.clear();
}

void PrtMonoLab::doCloseFile() {
    if (labPtf.is_open()) labPtf.close();
}

void PrtMonoLab::doUtterance(Utterance*) {}

void PrtMonoLab::doPhrase(Phrase*) {}

void PrtMonoLab::doToken(Token*) {}

void PrtMonoLab::doWord(Word*) {}

void PrtMonoLab::doSyllable(Syllable*) {}

void PrtMonoLab::doPhoneme(Phoneme* p) {
    labTextP = p->igetCurrentPhoneme();
    printLine();
}

void PrtMonoLab::setOutPath(std::string path) {
    outPathFolder = std::move(path);
    setPrintToFile(true);
}

void PrtMonoLab::setPrintUttToFile(bool on) {
    printUttToFile = on;
}

void PrtMonoLab::setPrintToFile(bool on) {
    toFile = on;
    if (!on) doCloseFile();
}

void PrtMonoLab::printLine() {
    if (toFile && labPtf.is_open()) labPtf << labTextP << '\n';
}
