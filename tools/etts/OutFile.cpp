/*
 * Wraps a stdio stream and keeps the first error it meets. open or attach sets the stream and
 * clears the error; after a failure, write and rewrite refuse to go on, and close still releases
 * the stream and reports the outcome. Two flags shared by all outputs record failures for the
 * whole process and are not reset by opening another output.
 */
#include "OutFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

bool OutFile::pipeClosed = false;
bool OutFile::someFailed = false;

OutFile::~OutFile() {
    close();
}

bool OutFile::open(const std::string& path) {
    close();
    error = 0;
    if (path == "-") {
        attach(stdout, "standard output");
        return true;
    }
    label = path;
    file = std::fopen(path.c_str(), "wb");
    // An error of 0 means no failure, so EIO stands in when errno was left at 0.
    if (file == nullptr) return fail(errno ? errno : EIO);
    owned = true;
    base = 0;
    struct stat st;
    canSeek = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);
    return true;
}

void OutFile::attach(FILE* stream, const std::string& name) {
    close();
    error = 0;
    file = stream;
    owned = false;
    label = name;
    struct stat st;
    // Standard output redirected into a file can have its header fixed up
    // at the end; a pipe or a terminal cannot.
    // Appending output would put the fixed header at the end.
    canSeek = stream != nullptr && fstat(fileno(stream), &st) == 0 && S_ISREG(st.st_mode) &&
              (fcntl(fileno(stream), F_GETFL) & O_APPEND) == 0;
    // A redirected stream may already hold data: if it stands at byte 100, rewrite(0, ...) goes to
    // byte 100, not to the start of the file.
    base = canSeek ? std::ftell(stream) : 0;
    if (base < 0) canSeek = false;
}

bool OutFile::write(const void* data, size_t n) {
    if (file == nullptr || error != 0) return false;
    if (n == 0) return true;
    if (std::fwrite(data, 1, n, file) != n) return fail(errno ? errno : EIO);
    return true;
}

bool OutFile::rewrite(long offset, const void* data, size_t n) {
    if (file == nullptr || error != 0 || !canSeek) return false;
    // The end is noted before seeking back, so that later writes continue after the existing data
    // instead of over it.
    const long end = std::ftell(file);
    if (end < 0 || std::fseek(file, base + offset, SEEK_SET) != 0) return fail(errno ? errno : EIO);
    if (std::fwrite(data, 1, n, file) != n) return fail(errno ? errno : EIO);
    if (std::fseek(file, end, SEEK_SET) != 0) return fail(errno ? errno : EIO);
    return true;
}

bool OutFile::flush() {
    if (file == nullptr || error != 0) return error == 0;
    if (std::fflush(file) != 0) return fail(errno ? errno : EIO);
    return true;
}

bool OutFile::close() {
    if (file == nullptr) return error == 0;
    flush();
    // fclose comes before the error check, so an owned file is released even after an earlier
    // failure.
    if (owned && std::fclose(file) != 0 && error == 0) fail(errno ? errno : EIO);
    file = nullptr;
    owned = false;
    return error == 0;
}

bool OutFile::closedPipe() const {
    return error == EPIPE;
}

std::string OutFile::reason() const {
    return std::strerror(error);
}

bool OutFile::fail(int err) {
    if (error == 0) error = err;
    someFailed = true;
    if (err == EPIPE) pipeClosed = true;
    return false;
}
