/*
 * Turns UTF-8 into single Latin-9 bytes, either on demand as a stream buffer or for a whole string
 * at once. Both ways go through nextLatin9(), so they treat broken and unmappable input alike.
 */
#include "Utf8Latin9Buf.h"

#include <sstream>

#include "EttsGlobals.h"

namespace {

const char REPLACEMENT = static_cast<char>(0xA2);

// Decodes one character from src; returns false at the end of the input.
bool nextLatin9(std::streambuf* src, char& out) {
    typedef std::char_traits<char> traits;
    traits::int_type c = src->sbumpc();
    if (traits::eq_int_type(c, traits::eof())) return false;
    unsigned lead = static_cast<unsigned char>(traits::to_char_type(c));
    int more;
    unsigned cp;
    if (lead < 0x80) {
        out = static_cast<char>(lead);
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        cp = lead & 0x07;
    } else {
        // A stray continuation byte, or a lead of 0xF8 and up, uses up one byte and gives one
        // replacement.
        out = REPLACEMENT;
        return true;
    }
    for (int i = 0; i < more; ++i) {
        // Only peeked at, so C3 41 gives the replacement and then 'A'; the end of input counts as
        // 0, which also breaks the sequence.
        traits::int_type n = src->sgetc();
        unsigned b = traits::eq_int_type(n, traits::eof()) ? 0 : static_cast<unsigned char>(traits::to_char_type(n));
        if ((b & 0xC0) != 0x80) {
            out = REPLACEMENT;
            return true;
        }  // broken sequence: keep the next byte
        src->sbumpc();
        // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Tested before the cast, which would cut 0x10041 down to 0x41.
    out = cp > 0xFFFF ? REPLACEMENT : cnv(static_cast<unsigned short>(cp));
    return true;
}

}  // namespace

std::streambuf::int_type Utf8Latin9Buf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!nextLatin9(source, current)) return traits_type::eof();
    setg(&current, &current, &current + 1);
    return traits_type::to_int_type(current);
}

std::string Utf8Latin9Buf::toLatin9(const std::string& utf8) {
    std::stringbuf in(utf8);
    std::string out;
    for (char c; nextLatin9(&in, c);) out += c;
    return out;
}
