/*
 * Lists a sentence's phonemes, each name passing through labTextP to a printLine that adds the
 * line feed itself.
 */
#include "PrtMonoLab.h"

#include "Phoneme.h"

void PrtMonoLab::doOpenFile(Utterance* u) {
    doCloseFile();
    openSentenceFile(u, ".m.lab");
}

void PrtMonoLab::doCloseFile() {
    closeOutput();
}

void PrtMonoLab::doPhoneme(Phoneme* p) {
    labTextP = p->getOutString();
    printLine();
}

void PrtMonoLab::printLine() {
    if (!toFile) return;
    write(labTextP);
    write("\n", 1);
}
