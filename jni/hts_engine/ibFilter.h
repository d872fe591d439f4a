#ifndef IBFILTER_H
#define IBFILTER_H

#include <string>
#include <vector>

#include "InBuffer.h"

// A stage between a source and the scanner: wraps another input source and
// hands the scanner that source's text rewritten block by block (filter).
// The rest of what a source does (the hooks, opening and closing) is the
// inner source's.
class ibFilter : public InBuffer {
public:
    /* ibFilter: reads from inner (not owned, must outlive this source) */
    explicit ibFilter(InBuffer& inner);
    ~ibFilter() override = default;

    /* openBufferReader: passed on to the inner source */
    void openBufferReader() override;
    /* closeBufferReader: passed on to the inner source */
    void closeBufferReader() override;
    /* readBuffer: copies at most ruum rewritten bytes to buff; 0 once the inner source is exhausted and everything
     * was delivered (a further call starts over with the inner source, as a new text) */
    int readBuffer(char*& buff, int ruum) override;
    /* pufferFullErrorHook: the inner source's message */
    void pufferFullErrorHook() override;
    /* parseErrorHook: the inner source's message */
    void parseErrorHook(char* inbuf, char* p, char* ts) override;
    /* getBuffer: the working buffer, owned by this source */
    char* getBuffer() override;
    /* getBufferSize: the working buffer's size, workSize of the inner source's */
    int getBufferSize() override;
    /* span: the inner source's span of the bytes the rewritten bytes [b, e) came from (as filter fed spans) */
    Span span(size_t b, size_t e) override;
    /* keepSpans: filter feeds spans from now on (keeping() tells it); passed on */
    void keepSpans() override;

protected:
    /* filter: appends to out the rewriting of the inner source's next block [b, e); final: the text has ended (then
     * b == e), everything kept back goes out and the next call begins a new text */
    virtual void filter(const char* b, const char* e, bool final, std::string& out) = 0;
    /* onKeepSpans: spans are to be fed from now on; by default nothing more to do */
    virtual void onKeepSpans() {}
    /* workSize: the scanner's working buffer for an inner source's buffer of innerSize bytes; by default that size, at
     * least BUFSIZE: a filter adds words, it does not lengthen a token */
    virtual size_t workSize(int innerSize) const;

    /* keeping: whether filter is to feed spans */
    bool keeping() const { return keep; }
    /* spans: the rewritten text's bytes to the inner source's, for filter to feed; unfed, the identity */
    SpanMap spans;

private:
    ibFilter(const ibFilter&) = delete;
    ibFilter& operator=(const ibFilter&) = delete;

    InBuffer& inner;
    std::string ready;         /* rewritten bytes not yet delivered */
    size_t readyPos = 0;       /* first undelivered byte of ready */
    bool innerDone = false;    /* the inner source has answered 0 */
    bool restart = false;      /* the text ended: the next read begins a new one */
    bool keep = false;         /* spans are fed */
    std::vector<char> work;    /* the scanner's working buffer */
    std::vector<char> scratch; /* read buffer for an inner source without one */
};

#endif
