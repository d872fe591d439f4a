#include "PrtPhSeq.h"

#include "Phoneme.h"
#include "Utterance.h"

void PrtPhSeq::doOpenFile(Utterance* u) {
    // One file for the whole run; a failed open is retried at the next sentence.
    if (toFile && !isOpen()) openOutput(outPathFolder);
    write(u->igetUttID());
}

void PrtPhSeq::doCloseFile() {
    // The file stays open for the whole run; flushing each finished line
    // lets it be read while the run goes on.
    write("\n", 1);
    flush();
}

void PrtPhSeq::doWord(Word*) {
    wb = true;
}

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
        labTextP += ' ';
        labTextP += p->getOutString();
    }
    wb = false;
    printLine();
}
