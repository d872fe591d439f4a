#ifndef DATAFILE_H
#define DATAFILE_H

#include <cstddef>
#include <streambuf>
#include <string>

// A data file (the voice, a dictionary, a configuration) open for reading,
// and read as a stream buffer.  It is opened only when it is a regular
// file: the open never waits (O_NONBLOCK, under which a FIFO without a
// writer opens at once where a plain open would wait for one forever, with
// the request lock held), and fstat then refuses a FIFO, a directory, a
// device or a socket before a byte is read.
class DataFile : public std::streambuf {
public:
    /* DataFile: opens path when it is a regular file; otherwise closed, with the problem set */
    explicit DataFile(const std::string& path);
    /* ~DataFile: closes the file */
    ~DataFile() override;

    /* isOpen: whether the file is open for reading */
    bool isOpen() const { return fd >= 0; }
    /* problem: why the file is not open ("does not exist", "cannot be opened (permission denied)", "cannot be opened",
       "is not a regular file"), or null when it is */
    const char* problem() const { return why; }
    /* descriptor: the open file's descriptor (owned by this object), -1 when closed */
    int descriptor() const { return fd; }
    /* size: the file's size in bytes when it was opened, 0 when closed */
    size_t size() const { return bytes; }
    /* readFailed: whether a read failed (an I/O error), as opposed to reaching the end */
    bool readFailed() const { return failed; }

    /* check: the problem of opening path as a data file, or null when it is a regular file that can be read */
    static const char* check(const std::string& path);

protected:
    /* underflow: the next byte without consuming it, or end of file (also on a read error) */
    int_type underflow() override;
    /* xsgetn: up to n bytes into s, fewer only at the end of the file or on a read error */
    std::streamsize xsgetn(char* s, std::streamsize n) override;
    /* seekoff, seekpos: moves the read position; -1 when it cannot be moved */
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    /* readSome: one read(2) of up to n bytes, again after a signal; the count, 0 at the end or on an error */
    size_t readSome(char* s, size_t n);

    static const size_t BUFF_SIZE = 4096;

    int fd = -1;
    const char* why = nullptr;
    size_t bytes = 0;
    bool failed = false;
    char buff[BUFF_SIZE];  // the get area of byte-wise reads; block reads bypass it
};

#endif
