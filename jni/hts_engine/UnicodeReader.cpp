#include "UnicodeReader.h"

#include <cstring>
#include <vector>

#include "EttsGlobals.h"
#include "UnicodeNames.h"

namespace {

const int NONE = -1;

// The Latin-9 byte of code point c by cnv, NONE when Latin-9 lacks it.  cnv
// gives 0xA2 (the cent sign) for what Latin-9 lacks, so 0xA2 is told apart
// by the code point.
int latin9ByCnv(char32_t c) {
    const unsigned char b = static_cast<unsigned char>(cnv(static_cast<unsigned short>(c)));
    return b == 0xA2 && c != 0xA2 ? NONE : b;
}

// cnv's answers below U+0100, asked once, for speed.
struct LowLatin9 {
    LowLatin9() {
        for (char32_t c = 0; c < 0x100; ++c) byte[c] = static_cast<short>(latin9ByCnv(c));
    }
    short byte[0x100];
};

// The Latin-9 byte of code point c, NONE when Latin-9 lacks it.  Above
// U+00FF Latin-9 has only the euro sign and seven letters below U+0180.
int latin9(char32_t c) {
    static const LowLatin9 low;
    if (c < 0x100) return low.byte[c];
    if (c >= 0x180 && c != 0x20AC) return NONE;
    return latin9ByCnv(c);
}

// Typographic marks that stand for an ASCII one: the scanner makes the same
// token, and so the same pause, for both.  The dashes are hyphens to it, as
// the normalizer reads "1-5"; the quotation marks and "…" are the marks the
// typewriter had.  Sorted by code point.
const struct {
    char32_t cp;
    const char* ascii;
} TYPOGRAPHIC[] = {
    {0x1680, " "},   {0x2000, " "},   {0x2001, " "}, {0x2002, " "},   {0x2003, " "},   {0x2004, " "},
    {0x2005, " "},   {0x2006, " "},   {0x2007, " "}, {0x2008, " "},   {0x2009, " "},   {0x200A, " "},
    {0x2010, "-"},   {0x2011, "-"},   {0x2012, "-"}, {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},
    {0x2018, "'"},   {0x2019, "'"},   {0x201A, "'"}, {0x201B, "'"},   {0x201C, "\""},  {0x201D, "\""},
    {0x201E, "\""},  {0x201F, "\""},  {0x2026, "..."}, {0x2028, "\n"}, {0x2029, "\n"}, {0x202F, " "},
    {0x2039, "\""},  {0x203A, "\""},  {0x205F, " "}, {0x3000, " "},
};

const char* typographic(char32_t c) {
    size_t lo = 0;
    size_t hi = sizeof TYPOGRAPHIC / sizeof TYPOGRAPHIC[0];
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (TYPOGRAPHIC[mid].cp < c) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo < sizeof TYPOGRAPHIC / sizeof TYPOGRAPHIC[0] && TYPOGRAPHIC[lo].cp == c ? TYPOGRAPHIC[lo].ascii
                                                                                         : nullptr;
}

// ½ ¼ ¾ are not in Latin-9 (its bytes 0xBC to 0xBE are Œ œ Ÿ).
const char* fraction(char32_t c) {
    switch (c) {
    case 0xBD:
        return "pool";
    case 0xBC:
        return "veerand";
    case 0xBE:
        return "kolmveerand";
    default:
        return nullptr;
    }
}

// What only modifies the character before it: alone it is not read.  A
// skin tone has a name of its own, but is read only with its emoji.
bool modifier(char32_t c) {
    return (c >= 0x1F3FB && c <= 0x1F3FF) || UnicodeNames::mark(c);
}

bool selector(char32_t c) {
    return c == 0xFE0E || c == 0xFE0F;
}

bool digit(char32_t c) {
    return c >= '0' && c <= '9';
}

// A named sequence can take a selector after each of its code points.
size_t holdBack() {
    return 2 * UnicodeNames::maxSequence() + 2;
}

}  // namespace

void UnicodeReader::append(const char* s, size_t len, std::string& out) {
    if (len == 0) return;
    out.append(s, len);
    last = s[len - 1];
}

void UnicodeReader::say(const char* words, std::string& out) {
    append(" ", 1, out);
    append(words, std::strlen(words), out);
    append(" ", 1, out);
}

size_t UnicodeReader::step(const char32_t* cps, size_t i, size_t n, std::string& out) {
    const char32_t c = cps[i];
    const int b = latin9(c);
    if (b != NONE) {
        // Only a sequence that goes on past its Latin-9 start (a keycap "1⃣")
        // is named; "©" followed by a selector stays the "©" the normalizer
        // reads.
        if (i + 1 < n && latin9(cps[i + 1]) == NONE) {
            size_t used = 0;
            const char* name = UnicodeNames::longest(cps + i, n - i, &used);
            for (size_t k = i + 1; name && k < i + used; ++k) {
                if (!selector(cps[k])) {
                    say(name, out);
                    return used;
                }
            }
        }
        // A U+0000 would end the NUL-terminated text there; as a space it is
        // a gap between tokens like the other control characters.
        last = c == 0 ? ' ' : static_cast<char>(b);
        out += last;
        return 1;
    }
    if (const char* ascii = typographic(c)) {
        append(ascii, std::strlen(ascii), out);
        return 1;
    }
    // The normalizer reads "-5" and "5 - 3" with miinus, but "5-3" as a
    // range: a minus right after a digit is set off.  U+2212 not before a
    // number is named.
    if (c == 0x2212 && i + 1 < n && (digit(cps[i + 1]) || (cps[i + 1] == ' ' && i + 2 < n && digit(cps[i + 2])))) {
        if (digit(static_cast<unsigned char>(last))) append(" ", 1, out);
        append("-", 1, out);
        return 1;
    }
    if (const char* words = fraction(c)) {
        // "2½" is two and a half.
        if (last >= '0' && last <= '9') append(" ja", 3, out);
        say(words, out);
        return 1;
    }
    if (modifier(c)) return 1;
    // "Dvořák" is read as "Dvorák", not "Dvoák", as its decomposed form is.
    if (const char letter = UnicodeNames::latin9Letter(c)) {
        last = letter;
        out += letter;
        return 1;
    }
    size_t used = 0;
    if (const char* name = UnicodeNames::longest(cps + i, n - i, &used)) {
        say(name, out);
        return used;
    }
    // No name: nothing is said, but the words on either side stay apart,
    // as they did when such a character was a byte the scanner skips.  The
    // unit separator, not a space: a line of one space is read as "tühik",
    // and a space would join digit groups (5 000).
    append("\x1F", 1, out);
    return 1;
}

void UnicodeReader::put(const char32_t* cps, size_t n, std::string& out) {
    const size_t hold = holdBack();
    size_t i = 0;
    if (pending.empty()) {
        // Straight from the caller's code points, but for the tail.
        while (n - i > hold) i += step(cps, i, n, out);
        pending.assign(cps + i, n - i);
        return;
    }
    pending.append(cps, n);
    while (pending.size() - i > hold) i += step(pending.data(), i, pending.size(), out);
    pending.erase(0, i);
}

void UnicodeReader::finish(std::string& out) {
    size_t i = 0;
    while (i < pending.size()) i += step(pending.data(), i, pending.size(), out);
    pending.clear();
}

void UnicodeReader::convert(const char32_t* cps, size_t n, std::string& out) {
    UnicodeReader reader;
    reader.put(cps, n, out);
    reader.finish(out);
}

size_t UnicodeReader::stepNoting(const char32_t* cps, const Span* at, size_t i, size_t n, std::string& out,
                                 SpanMap& spans) {
    const size_t before = out.size();
    const size_t used = step(cps, i, n, out);
    const size_t len = out.size() - before;
    // A byte of its own only for one byte read as one byte.
    spans.add(len, at[i].begin, at[i + used - 1].end, used == 1 && len == 1 && at[i].end - at[i].begin == 1);
    return used;
}

void UnicodeReader::put(const char32_t* cps, size_t n, const Span* at, std::string& out, SpanMap& spans) {
    pending.append(cps, n);
    pendingAt.insert(pendingAt.end(), at, at + n);
    const size_t hold = holdBack();
    size_t i = 0;
    while (pending.size() - i > hold) i += stepNoting(pending.data(), pendingAt.data(), i, pending.size(), out, spans);
    pending.erase(0, i);
    pendingAt.erase(pendingAt.begin(), pendingAt.begin() + static_cast<std::ptrdiff_t>(i));
}

void UnicodeReader::finish(std::string& out, SpanMap& spans) {
    size_t i = 0;
    while (i < pending.size()) i += stepNoting(pending.data(), pendingAt.data(), i, pending.size(), out, spans);
    pending.clear();
    pendingAt.clear();
}

void UnicodeReader::convert(const char32_t* cps, size_t n, const Span* at, std::string& out, SpanMap& spans) {
    UnicodeReader reader;
    reader.put(cps, n, at, out, spans);
    reader.finish(out, spans);
}

namespace {

// The code points of UTF-16 units, each with the units it took.
void codePoints(const unsigned short* units, size_t n, std::u32string& cps, std::vector<Span>* at, size_t base) {
    cps.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cps += 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            if (at) at->push_back(Span{base + i, base + i + 2});
            ++i;
        } else if (u < 0xD800 || u > 0xDFFF) {
            cps += u;
            if (at) at->push_back(Span{base + i, base + i + 1});
        }
    }
}

}  // namespace

void UnicodeReader::convertUtf16(const unsigned short* units, size_t n, std::string& out) {
    std::u32string cps;
    codePoints(units, n, cps, nullptr, 0);
    convert(cps.data(), cps.size(), out);
}

void UnicodeReader::convertUtf16(const unsigned short* units, size_t n, std::string& out, SpanMap& spans,
                                 size_t base) {
    std::u32string cps;
    std::vector<Span> at;
    codePoints(units, n, cps, &at, base);
    convert(cps.data(), cps.size(), at.data(), out, spans);
}
