/*
 * A read-only stream buffer over a file descriptor, for regular files only. The constructor either
 * takes the descriptor or records in why the reason it did not. Reads and seeks then share two
 * positions, the kernel's and that of the get area, which have to be kept in step.
 */
#include "DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DataFile::DataFile(const std::string& path) {
    setg(buff, buff, buff);
    errno = 0;
    // Without O_NONBLOCK, opening a FIFO that has no writer would block here, before the file type
    // can be checked.
    const int f = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (f < 0) {
        // The commonest cases by name; the rest is said in general.
        why = errno == ENOENT   ? "does not exist"
              : errno == EACCES ? "cannot be opened (permission denied)"
                                : "cannot be opened";
        return;
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the file checked is the file read.
    if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(f);
        why = "is not a regular file";
        return;
    }
    // O_NONBLOCK means nothing to a regular file's reads, so it may stay.
    fd = f;
    bytes = static_cast<size_t>(st.st_size);
}

DataFile::~DataFile() {
    if (fd >= 0) ::close(fd);
}

const char* DataFile::check(const std::string& path) {
    DataFile file(path);
    return file.problem();
}

// Zero means end of file or an error; only the error sets failed. A read interrupted by a signal
// is tried again.
size_t DataFile::readSome(char* s, size_t n) {
    if (fd < 0) return 0;
    for (;;) {
        const ssize_t got = ::read(fd, s, n);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno != EINTR) {
            failed = true;
            return 0;
        }
    }
}

DataFile::int_type DataFile::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const size_t got = readSome(buff, BUFF_SIZE);
    setg(buff, buff, buff + got);
    return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

// Once the get area is used up, the rest goes straight into s without passing through buff. A
// short count means the end or an error.
std::streamsize DataFile::xsgetn(char* s, std::streamsize n) {
    std::streamsize done = 0;
    // What a byte-wise read left in the get area comes first.
    const std::streamsize buffered = egptr() - gptr();
    if (buffered > 0) {
        done = buffered < n ? buffered : n;
        std::memcpy(s, gptr(), static_cast<size_t>(done));
        gbump(static_cast<int>(done));
    }
    while (done < n) {
        const size_t got = readSome(s + done, static_cast<size_t>(n - done));
        if (got == 0) break;
        done += static_cast<std::streamsize>(got);
    }
    return done;
}

DataFile::pos_type DataFile::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) {
    if (fd < 0 || !(which & std::ios_base::in)) return pos_type(off_type(-1));
    // The kernel's position is past the bytes still in the get area.
    if (dir == std::ios_base::cur) off -= egptr() - gptr();
    // With 100 bytes fetched and 30 consumed, an offset of 0 from the current place has become
    // -70, which gives 30.
    const int whence = dir == std::ios_base::beg ? SEEK_SET : dir == std::ios_base::end ? SEEK_END : SEEK_CUR;
    const off_t at = ::lseek(fd, static_cast<off_t>(off), whence);
    if (at < 0) return pos_type(off_type(-1));
    // Buffered bytes belong to the old position, so they are dropped, but only after lseek
    // succeeded; a failed seek leaves the get area usable.
    setg(buff, buff, buff);
    return pos_type(static_cast<off_type>(at));
}

DataFile::pos_type DataFile::seekpos(pos_type pos, std::ios_base::openmode which) {
    return seekoff(off_type(pos), std::ios_base::beg, which);
}
