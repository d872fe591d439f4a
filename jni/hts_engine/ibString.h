#ifndef IBSTRING_H
#define IBSTRING_H

#include <string>

#include "InBuffer.h"

// A text given by the caller, handed out as one block.  The source's own
// copy of the text is the scanner's working buffer.
class ibString : public InBuffer {
public:
    /* ibString: no text yet (buffer size 0) */
    ibString();
    /* ~ibString: releases the copy */
    ~ibString() override;

    /* setText: replaces the text with a copy of inUtt up to its first 0 byte; makes it available */
    void setText(const std::string& inUtt);
    /* setTextAND: replaces the text with a copy of the NUL-terminated inUtt (null = empty); makes it available */
    void setTextAND(const char* inUtt);

    /* setSpans: where the text's bytes came from: first maps them to the bytes of a text that then maps to the
     * caller's (either may be null: the identity; not owned, both must outlive the reading) */
    void setSpans(const SpanMap* first, const SpanMap* then);
    /* span: [b, e) through the maps of setSpans */
    Span span(size_t b, size_t e) override;

    /* readBuffer: first call points buff at the copy and returns its length, the next returns 0 (ruum unused) */
    int readBuffer(char*& buff, int ruum) override;
    /* getBuffer: the copy itself, or null before any text */
    char* getBuffer() override;
    /* getBufferSize: text length + 1 (the spare terminating byte), 0 before any text */
    int getBufferSize() override;

private:
    ibString(const ibString&) = delete;
    ibString& operator=(const ibString&) = delete;

    bool antud;
    char* iBuff;
    const SpanMap* firstMap = nullptr;
    const SpanMap* thenMap = nullptr;
};

#endif
