#ifndef LEXICON_H
#define LEXICON_H

#include <array>
#include <bitset>
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "NormTable.h"
#include "ex_ctype.h"

struct LexiconLine;

// The language data the normalizer reads words with: abbreviations, units
// and currencies, symbol names, words of capitals said as words or spelled,
// the nouns numbers agree with, and foreign names said the Estonian way.
// The built-in entries come from data/lexicon/*.txt, turned into a table at
// build time; a voice's data directory may add or override entries with a
// lexicon.txt of the same format (README, "The lexicon").  All texts are
// Latin-9 bytes; the lookups are for the normalizer's thread, after loading.
class Lexicon {
public:
    /* Kind: the third field of a line */
    enum class Kind { Abbrev, Unit, Symbol, Word, Acronym, Noun, Name };
    /* Flag: the options without a value */
    enum Flag : unsigned {
        Title = 1,   /* abbrev: it names what follows (dr., nr.), so its dot never ends the sentence */
        Exact = 2,   /* abbrev: matched only as written, not Capitalised too */
        Before = 4,  /* unit: a currency sign that may stand before the amount ($5) */
        Alone = 8,   /* unit: also read on its own, as an abbreviation (tk) */
        Ordinal = 16 /* noun: a lone I, V or X before it is an ordinal (X kongress) */
    };

    /* Name: a foreign or brand name (Google), its reading and the stem an ending after it goes on */
    struct Name {
        const char* reading;
        const char* genitive; /* null: the ending goes on the reading */
    };
    /* Capitals: what a word of capitals is (a lower-case key) */
    struct Capitals {
        bool asWord;         /* said as a word (NASA); otherwise spelled, never a Roman numeral */
        const char* reading; /* null: as written (a word) or by its letter names (spelled) */
    };

    /* Lexicon: the built-in entries */
    Lexicon();
    Lexicon(const Lexicon&) = delete;
    Lexicon& operator=(const Lexicon&) = delete;

    /* builtIn: the built-in entries alone, for a normalizer that was given no lexicon */
    static const Lexicon& builtIn();

    /* reset: back to the built-in entries */
    void reset();
    /* load: adds the entries of the file at path to the built-in ones, an entry of the same written form and kind
     * replacing the built-in one; a line that breaks the format is named by its number in one line and skipped.
     * The file must be a regular file of at most MAX_FILE bytes.  True when it was read (also with lines skipped)
     * or is not there; false (and the built-in entries alone) when it cannot be used */
    bool load(const std::string& path);
    /* addText: adds the lines of text as load does; name is the file's name in messages; the lines skipped */
    size_t addText(const std::string& text, const std::string& name);

    /* findUnit: the longest unit written at [p, e) with no letter right after it; its length in len; null when none
     * (or when more bytes are needed to decide: starved is set, unless final) */
    const NormEntry* findUnit(const char* p, const char* e, bool final, bool& starved, size_t& len) const;
    /* findAbbrev: the longest abbreviation written at [p, e) (lower case or Capitalised unless exact) with no letter or
     * digit right after it; its length in len; null when none */
    const NormEntry* findAbbrev(const char* p, const char* e, bool final, bool& starved, size_t& len) const;
    /* symbol: the reading of a symbol byte standing on its own, null when it is no symbol */
    const char* symbol(unsigned char c) const { return symbols[c]; }
    /* capitals: what the lower-case word [p, p + n) of capitals is, null when the lexicon does not know it */
    const Capitals* capitals(const char* p, size_t n) const;
    /* name: the name whose written form is the word [p, p + n) in any case, null when none */
    const Name* name(const char* p, size_t n) const;
    /* mayStartName: some name starts with the two bytes at p, in any case (most words: none) */
    bool mayStartName(const char* p) const {
        return nameStarts.test(ex_ctype::iso15lower[static_cast<unsigned char>(p[0])] * 256u +
                               ex_ctype::iso15lower[static_cast<unsigned char>(p[1])]);
    }
    /* isNounForm: the lower-case word [p, p + n) without its last k bytes ends in a noun's genitive stem (klassis) */
    bool isNounForm(const char* p, size_t n, size_t k) const;
    /* endsInNoun: the lower-case word [p, p + n) ends in a noun's nominative (maailmas\365da, kongress) */
    bool endsInNoun(const char* p, size_t n) const;
    /* takesOrdinal: the lower-case word [p, p + n) is a form of an ordinal noun (kongress, sajandil) */
    bool takesOrdinal(const char* p, size_t n) const;
    /* size: the number of entries */
    size_t size() const { return count; }

    /* MAX_FILE: the largest lexicon.txt read */
    static constexpr size_t MAX_FILE = 4u << 20;

private:
    struct Noun {
        const char* nominative;
        const char* genitive;
        bool ordinal;
    };

    /* add: one entry; the strings must outlive the lexicon (literals, or kept in store) */
    void add(const LexiconLine& line);
    /* keep: a copy of s that lives as long as the lexicon */
    const char* keep(const std::string& s);
    /* find: the longest entry with a flag of need written at [p, e) */
    const NormEntry* find(unsigned need, const char* p, const char* e, bool final, bool& starved, size_t& len) const;
    /* filterBit: where nameFilter marks a name of n bytes starting with p's two bytes, in any case */
    static unsigned filterBit(const char* p, size_t n);
    /* lowerKey: the word [p, p + n) in lower case */
    static std::string lowerKey(const char* p, size_t n);

    std::deque<std::string> store;  /* the texts of loaded lines */
    std::vector<NormEntry> entries; /* abbreviations and units */
    /* byStart: the entries by their first two bytes (the second 0 for one of one byte), Capitalised ones also
     * under their capital; a text is compared with a few entries only */
    std::unordered_map<unsigned, std::vector<unsigned>> byStart;
    std::bitset<256> longerStarts;                     /* the first bytes of entries of two bytes or more */
    std::unordered_map<std::string, unsigned> entryAt; /* "a" or "u" and the written form: the entry */
    std::array<const char*, 256> symbols{};
    std::unordered_map<std::string, Capitals> caps;
    std::unordered_map<std::string, Name> names;
    std::bitset<65536> nameStarts; /* the first two lower-case bytes of every name */
    std::bitset<65536> nameFilter; /* set at filterBit of every name: most words have none */
    std::vector<Noun> nouns;
    size_t count = 0;
};

// One entry as the build's table and a line of lexicon.txt give it.
struct LexiconLine {
    const char* written;
    const char* reading;
    Lexicon::Kind kind;
    const char* many;  /* unit: after other numbers */
    const char* gen;   /* unit, name: the genitive stem */
    const char* cent;  /* unit: the hundredth part after 1 */
    const char* cents; /* unit: the hundredth part after other numbers */
    unsigned flags;    /* Lexicon::Flag bits */
};

#endif
