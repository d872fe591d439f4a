#ifndef IBNORMALIZE_H
#define IBNORMALIZE_H

#include <string>
#include <vector>

#include "InBuffer.h"
#include "TextNormalizer.h"

// Any source, read aloud: wraps another input source and hands the scanner
// its text normalized block by block.  The end of a block that may still
// grow into a longer number, unit or abbreviation is kept back until the
// next block, so that it is read whole.
class ibNormalize : public InBuffer {
public:
    /* ibNormalize: reads from inner (not owned, must outlive this source) */
    explicit ibNormalize(InBuffer& inner);
    ~ibNormalize() override = default;

    /* openBufferReader: passed on to the inner source */
    void openBufferReader() override;
    /* closeBufferReader: passed on to the inner source */
    void closeBufferReader() override;
    /* readBuffer: copies at most ruum normalized bytes to buff; 0 once the inner source is exhausted and everything
     * was delivered (a further call starts over with the inner source) */
    int readBuffer(char*& buff, int ruum) override;
    /* pufferFullErrorHook: the inner source's message */
    void pufferFullErrorHook() override;
    /* parseErrorHook: the inner source's message */
    void parseErrorHook(char* inbuf, char* p, char* ts) override;
    /* getBuffer: the working buffer, owned by this source */
    char* getBuffer() override;
    /* getBufferSize: room for twice the inner source's buffer (a word's Estonian spelling is at most twice as long)
     * plus BUFSIZE */
    int getBufferSize() override;
    /* span: the inner source's span of the item the normalized bytes [b, e) were read from */
    Span span(size_t b, size_t e) override;
    /* keepSpans: the normalizer feeds the map from now on; passed on */
    void keepSpans() override;

    /* setLexicon: the lexicon the text is read with (not owned; null: the built-in one) */
    void setLexicon(const Lexicon* lex) { norm.setLexicon(lex); }
    /* setAnalyser: the morphological analyser the text is read with (not owned; null: no word is known to it) */
    void setAnalyser(LispAna* ana) { norm.setAnalyser(ana); }

    /* HOLD_MAX: the most bytes kept back waiting for the rest of an item; a longer item is read as it stands */
    static constexpr size_t HOLD_MAX = 4096;

private:
    ibNormalize(const ibNormalize&) = delete;
    ibNormalize& operator=(const ibNormalize&) = delete;

    void sizeBuffer();

    InBuffer& inner;
    TextNormalizer norm;
    SpanMap spans;             /* the normalized text's bytes to the inner source's */
    std::string raw;           /* inner bytes not yet normalized */
    std::string ready;         /* normalized bytes not yet delivered */
    size_t readyPos = 0;       /* first undelivered byte of ready */
    bool innerDone = false;    /* the inner source has answered 0 */
    bool restart = false;      /* the text ended: the next read begins a new one */
    std::vector<char> work;    /* the scanner's working buffer */
    std::vector<char> scratch; /* read buffer for an inner source without one */
};

#endif
