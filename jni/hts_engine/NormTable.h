#ifndef NORMTABLE_H
#define NORMTABLE_H

#include <array>
#include <cstddef>

#include "NumberSpeller.h"

// One written form the normalizer reads aloud: an abbreviation, a unit after
// a number, or both, as the lexicon holds it.  All texts are Latin-9 bytes.
struct NormEntry {
    const char* written; /* as it stands in the text; may hold "." (s.t) or "/" (km/h) */
    const char* one;     /* reading on its own and after the number 1 (nominative) */
    const char* many;    /* reading after any other number (partitive); null when not a unit */
    const char* subOne;  /* currency only: the hundredth part after 1 (sent); null otherwise */
    const char* subMany; /* currency only: the hundredth part after other numbers (senti) */
    unsigned flags;      /* NormTable::Flag bits */
    const char* genStem; /* units: the genitive the other cases are built on (kilomeetri); null otherwise */
};

// A case ending of the word after a number, and the case it shows.
struct NormCaseEnding {
    const char* ending;        /* the noun's ending (lower case) */
    NumberSpeller::Case which; /* the case the noun is in */
    bool plural;               /* a plural ending (aastatel) */
    bool afterVowel;           /* the ending counts only after a short vowel (so "kool" and "mees" stay nominatives) */
    unsigned char minStem;     /* the letters that must stand before the ending */
};

// The grammar the text normalizer reads with, kept apart from the algorithm
// (the tables are in NormTable.cpp): letter names and classes, the Estonian
// spelling of foreign letters, months, case endings, the words that tell how
// a number after them is read.  The words themselves (abbreviations, units,
// symbols, names) are in the lexicon (Lexicon).  Every lookup works on
// Latin-9 bytes.
class NormTable {
public:
    /* Flag: how an entry may be used */
    enum Flag : unsigned {
        Unit = 1,   /* read after a number: one / many */
        Abbrev = 2, /* read on its own as one */
        Title = 4,  /* it stands before what it names (dr., nr.): its dot never ends the sentence */
        Exact = 8,  /* matched in exactly this case only (units, EUR); otherwise also Capitalised */
        Before = 16 /* a currency sign that may also stand before the amount ($5, \2435) */
    };

    /* Clue: what a word (or an abbreviation's reading) says about the number after it */
    enum Clue : unsigned {
        Kell = 1,     /* a clock time: kell 7.15 */
        Phone = 2,    /* digit by digit: telefon, helista */
        Street = 4,   /* a house number: tn 7-3 */
        Version = 8,  /* dots are "punkt": versioon 3.1 */
        NameOnly = 16 /* a street word that needs a capitalised name before it (tee) */
    };

    /* LetterClass: the classes of a letter byte, as letterClass gives them */
    enum LetterClass : unsigned char {
        Upper = 1,  /* an upper-case letter */
        Lower = 2,  /* a lower-case letter */
        Foreign = 4 /* not of the Estonian alphabet, spelled the Estonian way (c q w x y and Latin-9's foreign ones) */
    };
    /* letterClass: the classes of byte c among the letters the normalizer reads words of (ASCII, the Estonian letters
     * of Latin-9 and the foreign ones); 0 for no letter; a table, because every byte of every word is looked up */
    static unsigned char letterClass(unsigned char c) { return letterClasses[c]; }

    /* spaceName: the name of a space standing alone ("t\374hik") */
    static const char* spaceName() { return "t\374hik"; }
    /* addressMark: the reading of a separator inside a web or mail address (".", "@", "/", "-", "_", ":"), or null */
    static const char* addressMark(unsigned char c);
    /* letterName: the Estonian name of a lower-case letter (w kaksisvee), for spelling; null for non-letters */
    static const char* letterName(unsigned char c);
    /* foreign: the Estonian spelling of a letter outside the Estonian alphabet (c is handled by the caller), or null */
    static const char* foreign(unsigned char c);
    /* month: the name of month 1 to 12, null otherwise */
    static const char* month(int m);
    /* isMonthName: the lower-case word [p, p + n) is a month name in the nominative */
    static bool isMonthName(const char* p, size_t n);
    /* caseEnding: the entry whose ending ends the lower-case word [p, p + n), longest ending first, from the endings
     * an ordinal agrees with, or (afterCardinal) the fewer that are clear enough after a cardinal; null when none */
    static const NormCaseEnding* caseEnding(const char* p, size_t n, bool afterCardinal = false);
    /* keepsNominative: the lower-case word [p, p + n) ending in a vowel is a nominative all the same (aasta, osa) */
    static bool keepsNominative(const char* p, size_t n);
    /* isYearNoun: the lower-case word [p, p + n) begins with a noun that makes a number of four digits a year (aastal)
     */
    static bool isYearNoun(const char* p, size_t n);
    /* isPostposition: the lower-case word [p, p + n) is a postposition that takes the genitive (jooksul, eest) */
    static bool isPostposition(const char* p, size_t n);
    /* clue: the Clue bits of the word [p, p + n), in any case */
    static unsigned clue(const char* p, size_t n);
    /* isAcronymEnding: the lower-case [p, p + n) after an acronym and a hyphen is its ending (s, le, i, d) */
    static bool isAcronymEnding(const char* p, size_t n);
    /* addressLetterName: the name of a letter spelled inside an address (w is "vee" in www), else letterName */
    static const char* addressLetterName(unsigned char c);

    /* isTopLevelDomain: the lower-case [p, p + n) is a known top-level domain (ee, com, ...) */
    static bool isTopLevelDomain(const char* p, size_t n);

private:
    static const std::array<unsigned char, 256> letterClasses;
};

#endif
