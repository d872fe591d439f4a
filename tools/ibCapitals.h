#ifndef IBCAPITALS_H
#define IBCAPITALS_H

#include <string>
#include <vector>

#include "InBuffer.h"

// The driver's capitals told, as eSpeak NG's -k tells them and sd_etts its
// cap_let_recogn: wraps another Latin-9 source, and a capital letter that
// stands alone on its line (a letter read alone, as a screen reader moves
// letter by letter) gets the word "suur" on a line of its own before it.
class ibCapitals : public InBuffer {
public:
    /* ibCapitals: reads from inner (not owned, must outlive this source) */
    explicit ibCapitals(InBuffer& inner);
    ~ibCapitals() override = default;

    /* openBufferReader: passed on to the inner source */
    void openBufferReader() override;
    /* closeBufferReader: passed on to the inner source */
    void closeBufferReader() override;
    /* readBuffer: at most ruum bytes at buff; 0 once the inner source has ended and everything was delivered (a
     * further call starts over with the inner source) */
    int readBuffer(char*& buff, int ruum) override;
    /* pufferFullErrorHook: the inner source's message */
    void pufferFullErrorHook() override;
    /* parseErrorHook: the inner source's message */
    void parseErrorHook(char* inbuf, char* p, char* ts) override;
    /* getBuffer: the working buffer, owned by this source */
    char* getBuffer() override;
    /* getBufferSize: the inner source's, at least BUFSIZE: the word goes before a letter alone, so no token grows */
    int getBufferSize() override;

private:
    ibCapitals(const ibCapitals&) = delete;
    ibCapitals& operator=(const ibCapitals&) = delete;

    /* tell: appends [b, e) to ready with "suur" before each lone capital; a capital at e that may be alone waits */
    void tell(const char* b, const char* e, bool final);

    InBuffer& inner;
    std::string ready;          /* bytes not yet delivered */
    size_t readyPos = 0;        /* first undelivered byte of ready */
    std::string held;           /* a capital at a line start, waiting for the byte after it */
    unsigned char last = '\n';  /* the byte before the next one; a line end at the start */
    bool innerDone = false;     /* the inner source has answered 0 */
    std::vector<char> work;     /* the scanner's working buffer */
    std::vector<char> scratch;  /* what the inner source reads into */
};

#endif
