#include "PrtPhSeq.h"

#include <utility>

#include "Phoneme.h"
#include "Utterance.h"

PrtPhSeq::PrtPhSeq() = default;

PrtPhSeq::~PrtPhSeq() = default;

void PrtPhSeq::doOpenFile(Utterance* u) {
    // One file for the whole run; a failed open is retried at the next sentence.
    if (toFile && !labPtf.is_open()) {
        labPtf.open(outPathFolder, std::ios::out | std::ios::trunc | std::ios::binary);
        if (labPtf.is_open()) labPtf.clear();
    }
    if (labPtf.is_open()) labPtf << u->igetUttID();
}

void PrtPhSeq::doCloseFile() {
    // The file stays open for the whole run; flushing each finished line
    // lets it be read while the run goes on.
    if (labPtf.is_open()) labPtf << '\n' << std::flush;
}

void PrtPhSeq::doUtterance(Utterance*) {}

void PrtPhSeq::doPhrase(Phrase*) {}

void PrtPhSeq::doToken(Token*) {}

void PrtPhSeq::doWord(Word*) {
    wb = true;
}

void PrtPhSeq::doSyllable(Syllable*) {}

void PrtPhSeq::doPhoneme(Phoneme* p) {
    labTextP.clear();
    if (p->getIsPau()) {
        // Only the sentence's edges are silences; pauses opening later
        // phrases leave no trace in the sequence.
        if (p->getIsLast() || p->getIsFirst()) labTextP += " SIL";
    } else {
        if (wb) {
            TreeElm* prev = p->getLevelPrevious();
            if (prev != nullptr && !static_cast<Phoneme*>(prev)->getIsPau()) labTextP += " ssil";
        }
        labTextP += " " + p->igetCurrentPhoneme();
    }
    wb = false;
    printLine();
}

void PrtPhSeq::setOutPath(std::string path) {
    outPathFolder = std::move(path);
    setPrintToFile(true);
}

void PrtPhSeq::setPrintToFile(bool on) {
    toFile = on;
    if (!on) doCloseFile();
}

void PrtPhSeq::printLine() {
    if (toFile && labPtf.is_open()) labPtf << labTextP;
}
