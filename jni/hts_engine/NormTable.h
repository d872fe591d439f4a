#ifndef NORMTABLE_H
#define NORMTABLE_H

#include <cstddef>

// One written form the normalizer reads aloud: an abbreviation, a unit after
// a number, or both.  All texts are Latin-9 bytes.
struct NormEntry {
    const char* written; /* as it stands in the text; may hold "." (s.t) or "/" (km/h) */
    const char* one;     /* reading on its own and after the number 1 (nominative) */
    const char* many;    /* reading after any other number (partitive); null when not a unit */
    const char* subOne;  /* currency only: the hundredth part after 1 (sent); null otherwise */
    const char* subMany; /* currency only: the hundredth part after other numbers (senti) */
    unsigned flags;      /* NormTable::Flag bits */
};

// A case ending of the word after an ordinal, and what the ordinal takes.
struct NormCaseEnding {
    const char* ending; /* the noun's ending (lower case) */
    const char* suffix; /* appended to the ordinal's genitive stem; "" = plain genitive */
    bool plural;        /* the plural genitive stem (kolmandate-) instead of the singular (kolmanda-) */
    bool afterVowel;    /* the ending counts only after a short vowel (so "kool" and "mees" stay nominatives) */
};

// The linguistic data of the text normalizer, kept apart from the algorithm
// so that entries can be added without reading it (the tables are in
// NormTable.cpp).  Every lookup works on Latin-9 bytes.
class NormTable {
public:
    /* Flag: how an entry may be used */
    enum Flag : unsigned {
        Unit = 1,         /* read after a number: one / many */
        Abbrev = 2,       /* read on its own as one */
        EndsSentence = 4, /* its own dot before a capitalised word also ends the sentence (jne.) */
        Exact = 8         /* matched in exactly this case only (units, EUR); otherwise also Capitalised */
    };

    /* findUnit: the longest Unit entry written at [p, e) with no letter right after it; its length in len; null when
     * none (or when more bytes are needed to decide: starved is set, unless final) */
    static const NormEntry* findUnit(const char* p, const char* e, bool final, bool& starved, size_t& len);
    /* findAbbrev: the longest Abbrev entry written at [p, e) (lower case or Capitalised unless Exact) with no letter or
     * digit right after it; its length in len; null when none */
    static const NormEntry* findAbbrev(const char* p, const char* e, bool final, bool& starved, size_t& len);
    /* symbol: the reading of a symbol byte standing on its own, null when it is no symbol */
    static const char* symbol(unsigned char c);
    /* addressMark: the reading of a separator inside a web or mail address (".", "@", "/", "-", "_", ":"), or null */
    static const char* addressMark(unsigned char c);
    /* letterName: the Estonian name of a letter, for spelling a part without vowels; null for non-letters */
    static const char* letterName(unsigned char c);
    /* foreign: the Estonian spelling of a letter outside the Estonian alphabet (c is handled by the caller), or null */
    static const char* foreign(unsigned char c);
    /* month: the name of month 1 to 12, null otherwise */
    static const char* month(int m);
    /* isMonthName: the lower-case word [p, p + n) is a month name in the nominative */
    static bool isMonthName(const char* p, size_t n);
    /* caseEnding: the entry whose ending ends the lower-case word [p, p + n), longest ending first; null when none */
    static const NormCaseEnding* caseEnding(const char* p, size_t n);
    /* isTopLevelDomain: the lower-case [p, p + n) is a known top-level domain (ee, com, ...) */
    static bool isTopLevelDomain(const char* p, size_t n);
};

#endif
