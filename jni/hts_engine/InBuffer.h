#ifndef INBUFFER_H
#define INBUFFER_H

#include <cstddef>
#include <iosfwd>

#include "SpanMap.h"

// Where the scanner reads its text from, block by block, into a working
// buffer; also carries the scanner's two error messages.  Every operation
// has a body, so a source overrides only what it needs.
class InBuffer {
public:
    /* BUFSIZE: working-buffer size in bytes of the standard-input and file sources */
    static constexpr int BUFSIZE = 8000;

    /* InBuffer: the hooks write to standard output */
    InBuffer();
    virtual ~InBuffer() = default;

    /* setMessages: where the two hooks write their lines (not owned, must outlive the source); null: nowhere */
    void setMessages(std::ostream* out) { messages = out; }

    /* openBufferReader: prepares the source; the base does nothing */
    virtual void openBufferReader();
    /* closeBufferReader: releases the source; the base does nothing */
    virtual void closeBufferReader();
    /* readBuffer: delivers at most ruum bytes at buff (a source may repoint buff at its own working buffer); returns
     * the count, 0 = end of input and buff unchanged */
    virtual int readBuffer(char*& buff, int ruum);
    /* pufferFullErrorHook: reports on the message stream that one token filled the working buffer */
    virtual void pufferFullErrorHook();
    /* parseErrorHook: reports on the message stream a byte without a rule; the arguments are not used */
    virtual void parseErrorHook(char* inbuf, char* p, char* ts);
    /* getBuffer: the working buffer, owned by the source; the base has none (null) */
    virtual char* getBuffer();
    /* getBufferSize: size of the working buffer in bytes; 0 for the base */
    virtual int getBufferSize();
    /* span: the span of the caller's text that the bytes [b, e) this source delivered (counted from the first byte of
     * the text) came from; the base: [b, e) itself */
    virtual Span span(size_t b, size_t e);
    /* keepSpans: from now on the source notes where its bytes came from, for span (a request with word events);
     * passed on to the sources it reads; the base has nothing to note */
    virtual void keepSpans();

protected:
    std::ostream* messages; /* the hooks' stream, not owned; null: the lines go nowhere */
};

#endif
