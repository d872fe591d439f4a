#ifndef IBNORMALIZE_H
#define IBNORMALIZE_H

#include <string>

#include "TextNormalizer.h"
#include "ibFilter.h"

// Any source, read aloud: wraps another input source and hands the scanner
// its text normalized block by block.  The end of a block that may still
// grow into a longer number, unit or abbreviation is kept back until the
// next block, so that it is read whole.
class ibNormalize : public ibFilter {
public:
    /* ibNormalize: reads from inner (not owned, must outlive this source) */
    explicit ibNormalize(InBuffer& inner) : ibFilter(inner) {}
    ~ibNormalize() override = default;

    /* setLexicon: the lexicon the text is read with (not owned; null: the built-in one) */
    void setLexicon(const Lexicon* lex) { norm.setLexicon(lex); }
    /* setAnalyser: the morphological analyser the text is read with (not owned; null: no word is known to it) */
    void setAnalyser(LispAna* ana) { norm.setAnalyser(ana); }

    /* HOLD_MAX: the most bytes kept back waiting for the rest of an item; a longer item is read as it stands */
    static constexpr size_t HOLD_MAX = 4096;

protected:
    /* filter: normalizes what of raw and [b, e) no later block can change, keeping the rest back; final: all of it,
     * and the normalizer starts a new text */
    void filter(const char* b, const char* e, bool final, std::string& out) override;
    /* onKeepSpans: the normalizer feeds the map from now on */
    void onKeepSpans() override { norm.setSpans(&spans); }
    /* workSize: room for twice the inner source's buffer (a word's Estonian spelling is at most twice as long) plus
     * BUFSIZE */
    size_t workSize(int innerSize) const override;

private:
    TextNormalizer norm;
    std::string raw; /* inner bytes not yet normalized */
};

#endif
