#ifndef UNICODENAMES_H
#define UNICODENAMES_H

#include <cstddef>

// The Estonian speech names of characters and emoji sequences, from the
// Unicode CLDR annotations (with a few names of our own where CLDR's read
// badly), in a table generated at build time: searching it allocates
// nothing and nothing is built when the library loads.  Names are lower-case
// Latin-9.  U+FE0F (and U+FE0E) inside or after a sequence is part of it:
// "❤️" is named as "❤".
class UnicodeNames {
public:
    /* longest: the Estonian speech name (Latin-9, lower case, NUL-terminated, static storage) of the longest named
     * sequence at the start of the code points cps[0..n) (emoji ZWJ sequences, skin tones, flags, U+FE0F included);
     * *used gets its length in code points; null and *used 0 when no sequence starting there has a name */
    static const char* longest(const char32_t* cps, size_t n, size_t* used);
    /* name: the name of the one code point cp (also ASCII and Latin-9 punctuation and symbols: ',' "koma",
     * '?' "küsimärk", '*' "tärn"), null when it has none */
    static const char* name(char32_t cp);
    /* latin9Letter: the Latin-9 letter that the letter cp outside Latin-9 is with its diacritics Latin-9 lacks left
     * off (č c, ǘ ü, ł l), 0 when cp is no such letter */
    static char latin9Letter(char32_t cp);
    /* mark: true for a combining mark or a format character (joiner, selector, tag), which belongs to the character
     * before it and has no sound of its own */
    static bool mark(char32_t cp);
    /* maxSequence: the most code points a named sequence has, selectors not counted */
    static size_t maxSequence();
};

#endif
