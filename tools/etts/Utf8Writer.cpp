/*
 * Converts bytes one by one through a lookup table into a private buffer, which drain hands to the
 * output. The stream's own put area is never set, so single characters arrive through overflow and
 * runs through xsputn.
 */
#include "Utf8Writer.h"

#include "EttsGlobals.h"
#include "OutFile.h"

namespace {

// The code point of every Latin-9 byte: the inverse of the conversion map,
// and Latin-1 below 0xA0 (C1 controls included).
struct Latin9Table {
    unsigned short cp[256];
    Latin9Table() {
        for (int b = 0; b < 256; ++b) cp[b] = static_cast<unsigned short>(b);
        for (const auto& entry : to_iso) cp[static_cast<unsigned char>(entry.second)] = entry.first;
    }
};

const Latin9Table& latin9() {
    static const Latin9Table table;
    return table;
}

}  // namespace

Utf8Writer::Utf8Writer(OutFile& out, bool byLine) : out(out), byLine(byLine) {}

Utf8Writer::~Utf8Writer() {
    drain();
}

void Utf8Writer::put(unsigned char b) {
    // Makes room for the longest case, 3 bytes, before encoding.
    if (used + 3 > sizeof buffer) drain();
    const unsigned cp = latin9().cp[b];
    if (cp < 0x80) {
        buffer[used++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
        // For example, 0xE9 becomes C3 A9.
        buffer[used++] = static_cast<char>(0xC0 | (cp >> 6));
        buffer[used++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // For example, the euro sign U+20AC becomes E2 82 AC.
        buffer[used++] = static_cast<char>(0xE0 | (cp >> 12));
        buffer[used++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        buffer[used++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    if (byLine && b == '\n') drain();
}

bool Utf8Writer::drain() {
    const bool ok = out.write(buffer, used);
    // Emptied even when the write failed, so put has room again; those bytes are dropped.
    used = 0;
    return ok;
}

Utf8Writer::int_type Utf8Writer::overflow(int_type c) {
    // An end-of-file argument carries no character, so success is reported without storing
    // anything.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    put(static_cast<unsigned char>(traits_type::to_char_type(c)));
    return c;
}

std::streamsize Utf8Writer::xsputn(const char* s, std::streamsize n) {
    for (std::streamsize i = 0; i < n; ++i) put(static_cast<unsigned char>(s[i]));
    return n;
}

int Utf8Writer::sync() {
    return drain() && out.flush() ? 0 : -1;
}
