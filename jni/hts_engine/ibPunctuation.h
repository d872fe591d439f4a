#ifndef IBPUNCTUATION_H
#define IBPUNCTUATION_H

#include <string>
#include <vector>

#include "InBuffer.h"
#include "PunctuationReader.h"

// Any source, its punctuation read aloud: wraps another input source (the
// normalizing one) and hands the scanner its text with the name of every
// mark of a set said before the mark (PunctuationReader).
class ibPunctuation : public InBuffer {
public:
    /* ibPunctuation: reads from inner (not owned, must outlive this source), naming the marks of marks */
    ibPunctuation(InBuffer& inner, PunctuationReader::Marks marks);
    ~ibPunctuation() override = default;

    /* openBufferReader: passed on to the inner source */
    void openBufferReader() override;
    /* closeBufferReader: passed on to the inner source */
    void closeBufferReader() override;
    /* readBuffer: copies at most ruum bytes to buff; 0 once the inner source is exhausted and everything was
     * delivered (a further call starts over with the inner source) */
    int readBuffer(char*& buff, int ruum) override;
    /* pufferFullErrorHook: the inner source's message */
    void pufferFullErrorHook() override;
    /* parseErrorHook: the inner source's message */
    void parseErrorHook(char* inbuf, char* p, char* ts) override;
    /* getBuffer: the working buffer, owned by this source */
    char* getBuffer() override;
    /* getBufferSize: the inner source's size, at least BUFSIZE: a name is a token of its own, so no token grows */
    int getBufferSize() override;

private:
    ibPunctuation(const ibPunctuation&) = delete;
    ibPunctuation& operator=(const ibPunctuation&) = delete;

    void sizeBuffer();

    InBuffer& inner;
    PunctuationReader reader;
    std::string ready;         /* read bytes not yet delivered */
    size_t readyPos = 0;       /* first undelivered byte of ready */
    bool innerDone = false;    /* the inner source has answered 0 */
    std::vector<char> work;    /* the scanner's working buffer */
    std::vector<char> scratch; /* read buffer for an inner source without one */
};

#endif
