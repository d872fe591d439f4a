#ifndef UTF8DECODER_H
#define UTF8DECODER_H

#include <cstddef>
#include <string>
#include <vector>

#include "SpanMap.h"

// Turns UTF-8 into the Latin-9 bytes the front end reads, block by block
// (a character may be split between blocks), exactly as Java text is
// converted: characters outside Latin-9 become 0xA2, a byte the scanner
// skips.  A byte-order mark at the very start is dropped.  Bytes that are
// not UTF-8 also become 0xA2, and the offset of the first one is kept so
// the driver can say where the input went wrong.  It also gives the code
// points themselves (U+FFFD for bytes that are not UTF-8), for a conversion
// that names what Latin-9 lacks.
class Utf8Decoder {
public:
    /* Utf8Decoder: at the start of an input */
    Utf8Decoder() = default;

    /* decode: appends the Latin-9 form of the n bytes at in to out */
    void decode(const char* in, size_t n, std::string& out);
    /* decode: appends the code points of the n bytes at in to out */
    void decode(const char* in, size_t n, std::u32string& out);
    /* decode: the same, noting in spans where each byte of out came from among the input bytes (counted from the
     * decoder's start) */
    void decode(const char* in, size_t n, std::string& out, SpanMap& spans);
    /* decode: the code points, each with its input bytes appended to at */
    void decode(const char* in, size_t n, std::u32string& out, std::vector<Span>& at);
    /* finish: the input ended; a character cut off by the end is appended as invalid */
    void finish(std::string& out);
    /* finish: the same for code points */
    void finish(std::u32string& out);
    /* finish: the same with their spans */
    void finish(std::string& out, SpanMap& spans);
    void finish(std::u32string& out, std::vector<Span>& at);
    /* firstInvalid: input offset of the first byte that is not UTF-8, -1 when none */
    long long firstInvalid() const { return invalidAt; }

    /* toLatin9: the Latin-9 form of the whole text in[0..n), appended to out: with names, characters outside Latin-9
     * are read by name (UnicodeReader), as normalized text reads them, else each is one skipped byte; the input
     * offset of the first byte that is not UTF-8, -1 when none */
    static long long toLatin9(const char* in, size_t n, bool names, std::string& out);
    /* toLatin9: the same, noting in spans where each byte of out came from among the bytes of in */
    static long long toLatin9(const char* in, size_t n, bool names, std::string& out, SpanMap& spans);

private:
    /* run: decodes the n bytes at in, handing each code point (-1 for a broken sequence) and the input offsets of
     * its bytes [from, to) to emit */
    template <class Emit>
    void run(const char* in, size_t n, Emit emit);
    /* cutOff: true (and the sequence dropped) when a character was cut off by the end */
    bool cutOff();
    /* invalid: a broken sequence from input offset at */
    void invalid(long long at);

    long long offset = 0; /* input bytes seen */
    long long invalidAt = -1;
    long long seqStart = 0;  /* input offset of the pending sequence's lead byte */
    unsigned cp = 0;         /* code point being assembled */
    int need = 0;            /* continuation bytes still missing */
    unsigned char lo = 0x80; /* allowed range of the next continuation byte (no overlong forms, */
    unsigned char hi = 0xBF; /* no surrogates, nothing above U+10FFFF) */
};

#endif
