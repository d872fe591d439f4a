#ifndef OUTFILE_H
#define OUTFILE_H

#include <cstddef>
#include <cstdio>
#include <string>

// One output of the driver (a file, standard output or standard error) that
// remembers its first failure, so the driver can name the path and the
// reason once, and tells a listener that went away (a closed pipe) from a
// real error.
class OutFile {
public:
    /* OutFile: nothing open */
    OutFile() = default;
    /* ~OutFile: closes a file it opened; a standard stream is only flushed */
    ~OutFile();

    /* open: creates or truncates path for writing, "-" meaning standard output; false (reason set) when it cannot */
    bool open(const std::string& path);
    /* attach: writes to an already open standard stream (not closed later), named name in messages */
    void attach(FILE* stream, const std::string& name);
    /* write: appends n bytes; false once anything written to this output has failed */
    bool write(const void* data, size_t n);
    /* rewrite: writes n bytes at offset from where this output started and returns to the end; false when the
     * output cannot seek */
    bool rewrite(long offset, const void* data, size_t n);
    /* flush: pushes buffered bytes out; false on failure */
    bool flush();
    /* close: flushes, closes a file it opened; false when anything written was lost */
    bool close();

    /* seekable: whether the output is a regular file that rewrite can go back into */
    bool seekable() const { return canSeek; }
    /* failed: whether a write, flush or close failed */
    bool failed() const { return error != 0; }
    /* closedPipe: whether the failure was a reader that went away */
    bool closedPipe() const;
    /* name: the path, or "standard output" / the attached name */
    const std::string& name() const { return label; }
    /* reason: the system's text for the first failure */
    std::string reason() const;
    /* listenerGone: whether any output of the process hit a closed pipe */
    static bool listenerGone() { return pipeClosed; }
    /* anyFailed: whether any output of the process has failed, so going on is of no use */
    static bool anyFailed() { return someFailed; }

private:
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    /* fail: records the first failure */
    bool fail(int err);

    FILE* file = nullptr;
    bool owned = false;
    bool canSeek = false;
    long base = 0; /* file position where this output started */
    int error = 0;
    std::string label;
    static bool pipeClosed;
    static bool someFailed;
};

#endif
