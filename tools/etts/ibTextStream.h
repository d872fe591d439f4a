#ifndef IBTEXTSTREAM_H
#define IBTEXTSTREAM_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "InBuffer.h"
#include "UnicodeReader.h"
#include "Utf8Decoder.h"

// The driver's input source: a file descriptor (a file, a pipe, a terminal)
// read with read(2), so a line typed at a terminal is spoken as soon as it
// is entered, converted from UTF-8 unless the text is Latin-9 already (and
// with what Latin-9 lacks read by name when the text is normalized).  It
// stops reading once an output has failed or its listener has gone away.
class ibTextStream : public InBuffer {
public:
    /* ibTextStream: reads fd (not owned, not closed); utf8 false: the bytes are Latin-9 as they are; named: UTF-8
     * characters outside Latin-9 are read by their names (UnicodeReader) instead of skipped */
    ibTextStream(int fd, bool utf8, bool named = false);
    /* ~ibTextStream: releases the buffers */
    ~ibTextStream() override;

    /* readBuffer: at most ruum converted bytes at buff; 0 at the end of input, after a read error, or once an
     * output has failed */
    int readBuffer(char*& buff, int ruum) override;
    /* getBuffer: the working buffer, owned by the source */
    char* getBuffer() override;
    /* getBufferSize: BUFSIZE */
    int getBufferSize() override;
    /* span: the input bytes (counted from the stream's first) that the converted bytes [b, e) of the text being
     * read (line-wise: of the line) came from */
    Span span(size_t b, size_t e) override;

    /* setLineWise: on (a terminal), the input ends after each line, its line feed included, until nextLine(): each
     * line is a request of its own, spoken once it is entered */
    void setLineWise(bool on) { lineWise = on; }
    /* keepInput: from now on every byte read is also appended to into (not owned; null: none), for --words */
    void keepInput(std::string* into) { kept = into; }
    /* keepSpans: from now on the converted bytes' input bytes are noted, for span */
    void keepSpans() override { keep = true; }
    /* nextLine: line-wise, goes on with the next line */
    void nextLine() { lineDone = false; }
    /* atEnd: whether the input has ended (or failed) and all of it was handed out */
    bool atEnd() const { return ended && handedOut >= converted.size(); }
    /* bytesRead: input bytes taken so far, before conversion */
    long long bytesRead() const { return bytes; }
    /* firstInvalid: input offset of the first byte that is not UTF-8, -1 when none (or Latin-9 input) */
    long long firstInvalid() const { return decoder.firstInvalid(); }
    /* readError: errno of a failed read, 0 when none */
    int readError() const { return error; }

private:
    /* readLine: like read(2) into raw, at most most bytes and no further than the end of a line */
    ssize_t readLine(size_t most);

    int fd;
    bool utf8;
    bool named;
    bool ended = false;
    bool lineWise = false;
    bool lineDone = false; /* line-wise: a whole line was handed out */
    int error = 0;
    long long bytes = 0;
    Utf8Decoder decoder;
    UnicodeReader reader;
    std::u32string cps; /* decoded code points, for the reader */
    std::vector<Span> cpsAt; /* their input bytes */
    SpanMap spans;         /* converted bytes to input bytes */
    std::string* kept = nullptr; /* where the bytes read are kept, if anywhere */
    bool keep = false;           /* spans are noted */
    size_t textStart = 0;  /* converted bytes before the text being read */
    bool restart = false;  /* the text ended: the next read begins another */
    std::vector<char> buffer;
    std::vector<char> raw;
    std::string later;     /* line-wise: bytes read past the line handed out */
    std::string converted; /* converted bytes not yet handed out */
    size_t handedOut = 0;  /* of converted */
};

#endif
