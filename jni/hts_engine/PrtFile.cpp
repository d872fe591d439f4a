/*
 * Holds the output side shared by the file-writing printers: a sentence or path becomes a file
 * name, a DebugDir creates the file, and labPtf carries it until closeOutput. Opening closes the
 * previous file first, so one handle is held at a time. With none open, writes are dropped
 * silently, so printers need not test for a failed open.
 */
#include "PrtFile.h"

#include <utility>

#include "EttsLog.h"
#include "Utterance.h"

PrtFile::PrtFile() = default;

PrtFile::~PrtFile() {
    closeOutput();
}

void PrtFile::printLine() {
    if (toFile) write(labTextP);
}

void PrtFile::setOutPath(std::string path) {
    outPathFolder = std::move(path);
    setPrintToFile(true);
}

void PrtFile::setPrintUttToFile(bool on) {
    printUttToFile = on;
}

void PrtFile::setPrintToFile(bool on) {
    toFile = on;
    // Virtual, so each printer ends its sentence in its own way; PrtLab also synthesizes its
    // collected lines.
    if (!on) doCloseFile();
}

void PrtFile::openSentenceFile(Utterance* u, const char* suffix) {
    if (!toFile) return;
    std::string name = u->igetUttID();
    if (name.empty()) {
        // Unmarked sentences would all share the name suffix alone, each
        // overwriting the last; their number in the request tells them apart.
        char num[16];
        // Sentence 7 becomes "utt007".
        std::snprintf(num, sizeof num, "utt%03d", u->igetUttNum());
        name = num;
    } else if (!idFitsFileName(name)) {
        return;
    }
    openOutput(outPathFolder + name + suffix);
}

bool PrtFile::openOutput(const std::string& path) {
    closeOutput();
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    DebugDir* d = sharedDir != nullptr && sharedDir->getPath() == dir ? sharedDir : &ownDir;
    if (d == &ownDir && ownDir.getPath() != dir) ownDir.setPath(dir);
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    labPtf = d->create(path.substr(slash + 1));
    return labPtf != nullptr;
}

void PrtFile::closeOutput() {
    if (labPtf == nullptr) return;
    std::fclose(labPtf);
    labPtf = nullptr;
}

void PrtFile::write(const char* s, size_t n) {
    if (labPtf != nullptr) std::fwrite(s, 1, n, labPtf);
}

void PrtFile::flush() {
    if (labPtf != nullptr) std::fflush(labPtf);
}
