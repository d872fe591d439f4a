#ifndef UTF8WRITER_H
#define UTF8WRITER_H

#include <streambuf>

class OutFile;

// A stream buffer that takes the front end's Latin-9 bytes and writes them
// as UTF-8 to an output, so traces and phoneme lines read right in a UTF-8
// terminal.  Bytes below 0x80 pass unchanged.
class Utf8Writer : public std::streambuf {
public:
    /* Utf8Writer: writes to out (not owned, must outlive the buffer); byLine: hand over each line as it ends, so
     * it keeps its place among other messages on the same output */
    explicit Utf8Writer(OutFile& out, bool byLine = false);
    /* ~Utf8Writer: flushes what is buffered */
    ~Utf8Writer() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    /* put: one Latin-9 byte as UTF-8 into the buffer */
    void put(unsigned char b);
    /* drain: hands the buffered bytes to the output; false when it has failed */
    bool drain();

    OutFile& out;
    bool byLine;
    char buffer[4096];
    size_t used = 0;
};

#endif
