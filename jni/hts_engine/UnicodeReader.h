#ifndef UNICODEREADER_H
#define UNICODEREADER_H

#include <cstddef>
#include <string>
#include <vector>

#include "SpanMap.h"

// Brings text to the Latin-9 bytes the front end reads, so that what Latin-9
// lacks is read rather than lost: an emoji or symbol becomes its Estonian
// name (UnicodeNames), set off with spaces; typographic punctuation becomes
// the ASCII mark whose pause it makes; U+2212 before a digit is a minus;
// ½ ¼ ¾ are read as words; a letter that is a Latin-9 letter with another
// diacritic is read as that letter (č as c).  A character without a name is
// skipped, and so are a lone emoji selector, joiner, skin tone or combining
// mark.  Code points
// Latin-9 has pass as their bytes.  Used only when the text is normalized:
// without normalization the text is converted character by character (cnv).
//
// Code points come block by block; the last few of a block may start a
// sequence that the next block completes, so they wait for it (or for
// finish).  Each code point gives at most a name and two spaces, and the
// work per code point is bounded, whatever the text.
class UnicodeReader {
public:
    /* UnicodeReader: at the start of a text */
    UnicodeReader() = default;

    /* put: appends to out the Latin-9 form of the n code points at cps, but for the last few, which wait for the
     * next put or finish */
    void put(const char32_t* cps, size_t n, std::string& out);
    /* finish: the text ended: appends what still waited */
    void finish(std::string& out);
    /* put: the same, noting in spans where each byte of out came from, at[i] being the caller's span of cps[i] */
    void put(const char32_t* cps, size_t n, const Span* at, std::string& out, SpanMap& spans);
    /* finish: the same, noting the spans */
    void finish(std::string& out, SpanMap& spans);

    /* convert: the Latin-9 form of the whole text cps[0..n), appended to out */
    static void convert(const char32_t* cps, size_t n, std::string& out);
    /* convert: the same, noting in spans where each byte of out came from, at[i] being the caller's span of cps[i] */
    static void convert(const char32_t* cps, size_t n, const Span* at, std::string& out, SpanMap& spans);
    /* convertUtf16: the same for UTF-16 code units (a Java string); an unpaired surrogate is skipped */
    static void convertUtf16(const unsigned short* units, size_t n, std::string& out);
    /* convertUtf16: the same, noting in spans where each byte of out came from, in code units counted from base */
    static void convertUtf16(const unsigned short* units, size_t n, std::string& out, SpanMap& spans, size_t base);

private:
    /* step: converts the code point at cps[i] (with the sequence it starts), of the n available; the code points used */
    size_t step(const char32_t* cps, size_t i, size_t n, std::string& out);
    /* say: words set off with spaces, to out */
    void say(const char* words, std::string& out);
    /* append: bytes to out, remembering the last one */
    void append(const char* s, size_t len, std::string& out);

    /* stepNoting: step, and the bytes it wrote noted in spans as coming from the code points it used */
    size_t stepNoting(const char32_t* cps, const Span* at, size_t i, size_t n, std::string& out, SpanMap& spans);

    std::u32string pending; /* code points that wait for what follows them */
    std::vector<Span> pendingAt; /* their spans, when noted */
    char last = ' ';        /* the last byte given out */
};

#endif
