#include "PunctuationReader.h"

#include <strings.h>

#include <array>

#include "NumberSpeller.h"
#include "UnicodeNames.h"

namespace {

using Level = PunctuationReader::Level;

// The marks a level reads, after speech-dispatcher's symbol levels: "some"
// the symbols, which prose has few of, "most" also the marks that bracket,
// quote and join, "all" also the commonest marks of every sentence.  Each
// mark is a bit of a set, in this order; 64 at most.
struct Mark {
    unsigned char mark;
    Level level;
};
constexpr Mark MARKS[] = {
    {'#', Level::some},  {'$', Level::some},  {'%', Level::some},  {'&', Level::some},  {'*', Level::some},
    {'+', Level::some},  {'/', Level::some},  {'<', Level::some},  {'=', Level::some},  {'>', Level::some},
    {'@', Level::some},  {'\\', Level::some}, {'^', Level::some},  {'_', Level::some},  {'|', Level::some},
    {'~', Level::some},  {0xA2, Level::some}, {0xA3, Level::some}, {0xA4, Level::some}, {0xA5, Level::some},
    {0xA7, Level::some}, {0xA9, Level::some}, {0xAC, Level::some}, {0xAE, Level::some}, {0xB0, Level::some},
    {0xB1, Level::some}, {0xB2, Level::some}, {0xB3, Level::some}, {0xB5, Level::some}, {0xB9, Level::some},
    {0xD7, Level::some}, {0xF7, Level::some}, {'"', Level::most},  {'(', Level::most},  {')', Level::most},
    {'-', Level::most},  {':', Level::most},  {';', Level::most},  {'[', Level::most},  {']', Level::most},
    {'`', Level::most},  {'{', Level::most},  {'}', Level::most},  {0xA1, Level::most}, {0xAB, Level::most},
    {0xB6, Level::most}, {0xB7, Level::most}, {0xBB, Level::most}, {0xBF, Level::most}, {'!', Level::all},
    {'\'', Level::all},  {',', Level::all},   {'.', Level::all},   {'?', Level::all},
};
constexpr size_t MARK_COUNT = sizeof MARKS / sizeof MARKS[0];
static_assert(MARK_COUNT <= 64, "a set of marks is one 64-bit word");

const char* const LEVEL_NAMES[] = {"none", "some", "most", "all"};

// Each byte's place in MARKS plus one, 0 for no mark: a table, since every
// byte of the text is looked up.
constexpr std::array<unsigned char, 256> placeTable() {
    std::array<unsigned char, 256> t{};
    for (size_t i = 0; i < MARK_COUNT; ++i) t[MARKS[i].mark] = static_cast<unsigned char>(i + 1);
    return t;
}
constexpr std::array<unsigned char, 256> PLACE = placeTable();

// The bit of mark c, 0 when c is no readable mark.
PunctuationReader::Marks bitOf(unsigned char c) {
    return PLACE[c] ? PunctuationReader::Marks(1) << (PLACE[c] - 1) : 0;
}

// The code point of a mark: of Latin-9's eight bytes that differ from
// Latin-1 only the euro sign is a mark, the rest are letters.
char32_t codePoint(unsigned char c) {
    return c == 0xA4 ? 0x20AC : c;
}

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// A name with a digit in it ("astmel 2") gets the digit as its word, since
// the scanner after this stage takes digits as they are.  after is the byte
// written before it (0 at the start), which may be in an earlier block.
void appendName(const char* name, unsigned char after, std::string& out) {
    if (after != 0 && !isBlank(after)) out += ' ';
    for (const char* p = name; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            NumberSpeller::digits(p, p + 1, out);
        else
            out += *p;
    }
}

// What the scanner takes for a mark: "#M#", 1 to 25 bytes other than "#", "#".
const size_t MARK_ID_MAX = 25;

}  // namespace

PunctuationReader::Marks PunctuationReader::marksOf(Level level) {
    Marks set = 0;
    for (size_t i = 0; i < MARK_COUNT; ++i)
        if (level != Level::none && MARKS[i].level <= level) set |= Marks(1) << i;
    return set;
}

PunctuationReader::Marks PunctuationReader::marksOf(const char* b, const char* e, size_t* others) {
    Marks set = 0;
    size_t left = 0;
    for (const char* p = b; p < e; ++p) {
        const Marks bit = bitOf(static_cast<unsigned char>(*p));
        set |= bit;
        left += bit == 0;
    }
    if (others) *others = left;
    return set;
}

bool PunctuationReader::levelOf(const char* name, Level& level) {
    for (size_t i = 0; i < sizeof LEVEL_NAMES / sizeof LEVEL_NAMES[0]; ++i) {
        if (strcasecmp(name, LEVEL_NAMES[i]) == 0) {
            level = static_cast<Level>(i);
            return true;
        }
    }
    return false;
}

bool PunctuationReader::readable(unsigned char c) {
    return bitOf(c) != 0;
}

PunctuationReader::PunctuationReader(Marks marks) : marks(marks) {}

void PunctuationReader::say(char32_t cp, std::string& out) {
    if (const char* name = UnicodeNames::name(cp)) {
        appendName(name, lastOut, out);
        lastOut = static_cast<unsigned char>(out.back());
    }
}

int PunctuationReader::markLength(size_t at, bool final) const {
    const size_t n = pending.size();
    if (at + 1 >= n) return final ? 0 : -1;
    if (pending[at + 1] != 'M') return 0;
    if (at + 2 >= n) return final ? 0 : -1;
    if (pending[at + 2] != '#') return 0;
    size_t q = at + 3;
    while (q < n && pending[q] != '#' && q - (at + 3) <= MARK_ID_MAX) ++q;
    if (q == n) return final ? 0 : -1;
    const size_t id = q - (at + 3);
    return pending[q] == '#' && id >= 1 && id <= MARK_ID_MAX ? static_cast<int>(q + 1 - at) : 0;
}

void PunctuationReader::process(bool final, std::string& out) {
    const Marks dot = bitOf('.');
    const size_t n = pending.size();
    size_t i = 0;
    // Each mark's name comes from the mark; the rest is copied.
    size_t fedOut = out.size();
    size_t fedIn = 0;
    auto feed = [&]() {
        if (!spans) return;
        const size_t len = out.size() - fedOut;
        spans->next(len, i - fedIn, out.compare(fedOut, len, pending, fedIn, i - fedIn) == 0);
        fedOut = out.size();
        fedIn = i;
    };
    while (i < n) {
        feed();
        const unsigned char c = static_cast<unsigned char>(pending[i]);
        if (c != '.') inEllipsis = false;
        if (c == '#') {
            const int m = markLength(i, final);
            if (m < 0) break;
            if (m > 0) {
                out.append(pending, i, static_cast<size_t>(m));
                lastOut = '#';
                i += static_cast<size_t>(m);
                continue;
            }
        }
        if (c == '.' && (marks & dot)) {
            // "..." (or the ellipsis character it was) is one mark, however
            // many dots follow: only three are waited for, so a long run is
            // no burden.
            if (inEllipsis) {
                out += '.';
                ++i;
                continue;
            }
            size_t run = 1;
            while (run < 3 && i + run < n && pending[i + run] == '.') ++run;
            if (run < 3 && i + run == n && !final) break;
            if (run == 3) {
                say(0x2026, out);
                inEllipsis = true;
            } else {
                for (size_t k = 0; k < run; ++k) say('.', out);
            }
            out.append(run, '.');
            lastOut = '.';
            i += run;
            continue;
        }
        if (marks & bitOf(c)) say(codePoint(c), out);
        out += static_cast<char>(c);
        lastOut = c;
        ++i;
    }
    feed();
    pending.erase(0, i);
}

void PunctuationReader::read(const char* b, const char* e, std::string& out) {
    if (marks == 0) {
        if (spans) spans->next(static_cast<size_t>(e - b), static_cast<size_t>(e - b), true);
        out.append(b, e);
        if (b < e) lastOut = static_cast<unsigned char>(e[-1]);
        return;
    }
    pending.append(b, e);
    process(false, out);
}

void PunctuationReader::finish(std::string& out) {
    process(true, out);
    pending.clear();
    lastOut = 0;
    inEllipsis = false;
}
