#include "UnicodeNames.h"

#include <algorithm>
#include <cstdint>

namespace {

struct Entry {
    uint32_t key;  /* first code point of the sequence in KEY_POOL */
    uint8_t len;   /* code points in the sequence */
    uint32_t name; /* offset of the NUL-terminated name in NAME_POOL */
};

// NAME_COUNT, MAX_SEQUENCE, KEY_POOL, ENTRIES (sorted by their sequences),
// FIRST_CP and FIRST_ENTRY (where the entries of each first code point
// begin), NAME_POOL, LETTER_COUNT, LETTER_CP (sorted) and LETTER_BYTE, and
// MARK_COUNT, MARK_LAST and MARK_FIRST (ranges), written by
// cmake/cldr_names.py.
#include "UnicodeNamesData.inc"

bool selector(char32_t cp) {
    return cp == 0xFE0F || cp == 0xFE0E;
}

// The k-th code point of an entry's sequence; -1 for a sequence of k code
// points or fewer, which sorts before every longer one sharing its start.
int64_t at(const Entry& e, size_t k) {
    return k < e.len ? static_cast<int64_t>(KEY_POOL[e.key + k]) : -1;
}

}  // namespace

const char* UnicodeNames::longest(const char32_t* cps, size_t n, size_t* used) {
    *used = 0;
    const char* best = nullptr;
    // [lo, hi): the entries whose first k code points are those matched so
    // far; each step narrows it by one more code point.
    if (n == 0) return nullptr;
    const char32_t* first = std::lower_bound(FIRST_CP, FIRST_CP + FIRST_COUNT, cps[0]);
    if (first == FIRST_CP + FIRST_COUNT || *first != cps[0]) return nullptr;
    const Entry* lo = ENTRIES + FIRST_ENTRY[first - FIRST_CP];
    const Entry* hi = ENTRIES + FIRST_ENTRY[first - FIRST_CP + 1];
    if (lo->len == 1) {
        best = NAME_POOL + lo->name;
        *used = 1;
    }
    size_t pos = 1;
    for (size_t k = 1; k < MAX_SEQUENCE && pos < n; ++k) {
        // CLDR keys its sequences without the emoji selector; at most one is
        // taken between two code points, so a run of them costs nothing here.
        if (selector(cps[pos]) && ++pos == n) break;
        const int64_t c = static_cast<int64_t>(cps[pos]);
        lo = std::lower_bound(lo, hi, c, [k](const Entry& e, int64_t v) { return at(e, k) < v; });
        hi = std::upper_bound(lo, hi, c, [k](int64_t v, const Entry& e) { return v < at(e, k); });
        if (lo == hi) break;
        ++pos;
        if (lo->len == k + 1) {
            best = NAME_POOL + lo->name;
            *used = pos;
        }
    }
    if (best && *used < n && selector(cps[*used])) ++*used;
    return best;
}

const char* UnicodeNames::name(char32_t cp) {
    size_t used = 0;
    return longest(&cp, 1, &used);
}

char UnicodeNames::latin9Letter(char32_t cp) {
    const char32_t* at = std::lower_bound(LETTER_CP, LETTER_CP + LETTER_COUNT, cp);
    return at != LETTER_CP + LETTER_COUNT && *at == cp ? static_cast<char>(LETTER_BYTE[at - LETTER_CP]) : 0;
}

bool UnicodeNames::mark(char32_t cp) {
    const char32_t* at = std::lower_bound(MARK_LAST, MARK_LAST + MARK_COUNT, cp);
    return at != MARK_LAST + MARK_COUNT && MARK_FIRST[at - MARK_LAST] <= cp;
}

size_t UnicodeNames::maxSequence() {
    return MAX_SEQUENCE;
}
