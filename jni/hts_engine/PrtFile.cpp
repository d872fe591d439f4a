#include "PrtFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "EttsLog.h"
#include "Utterance.h"

namespace {

// The directory part of a file path, without its trailing "/".
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

PrtFile::PrtFile() = default;

PrtFile::~PrtFile() {
    closeOutput();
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
    if (!on) doCloseFile();
}

void PrtFile::openSentenceFile(Utterance* u, const char* suffix) {
    if (!toFile) return;
    std::string name = u->igetUttID();
    if (name.empty()) {
        // Unmarked sentences would all share the name suffix alone, each
        // overwriting the last; their number in the request tells them apart.
        char num[16];
        std::snprintf(num, sizeof num, "utt%03d", u->igetUttNum());
        name = num;
    } else if (!idFitsFileName(name)) {
        return;
    }
    openOutput(outPathFolder + name + suffix);
}

bool PrtFile::directoryIsMine(const std::string& path) {
    const std::string dir = directoryOf(path);
    struct stat st;
    // A directory that is not there yet fails the open on its own.
    if (stat(dir.c_str(), &st) != 0 || st.st_uid == geteuid()) return true;
    if (!refusedOnce)
        EttsLog::format("Debug directory %s is not owned by the user: no debug files written.", dir.c_str());
    refusedOnce = true;
    return false;
}

bool PrtFile::openOutput(const std::string& path) {
    closeOutput();
    if (!directoryIsMine(path)) return false;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // The name may come from the text; only the directory is named.  Said
        // once: the sequence file is tried again at every sentence.
        if (errno == ELOOP && !linkReported) {
            const size_t slash = path.rfind('/');
            EttsLog::format("Debug file skipped: a symbolic link stands in its place in %s",
                            slash == std::string::npos ? "." : path.substr(0, slash + 1).c_str());
        }
        linkReported = linkReported || errno == ELOOP;
        return false;
    }
    labPtf = fdopen(fd, "wb");
    if (labPtf == nullptr) close(fd);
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
