#ifndef NUMBERSPELLER_H
#define NUMBERSPELLER_H

#include <cstddef>
#include <cstdint>
#include <string>

// Estonian number words in Latin-9: cardinals and ordinals up to
// 999 999 999 999 in all fourteen cases, singular and plural, and digit
// strings read one digit at a time.  Words are separated by single spaces;
// the first is kept apart from what out already holds by a space, and
// nothing is written after the last.
class NumberSpeller {
public:
    /* MAX: the largest value read as an amount; longer digit strings are read digit by digit */
    static constexpr uint64_t MAX = 999999999999ULL;

    /* Case: the fourteen cases; from Illative on the ending goes on the genitive stem */
    enum Case { Nom, Gen, Par, Ill, Ine, Ela, All, Ade, Abl, Tra, Ter, Ess, Abe, Com, CASES };

    /* cardinal: appends n (at most MAX) in the nominative: 2014 "kaks tuhat neliteist" */
    static void cardinal(uint64_t n, std::string& out);
    /* cardinal: appends n (at most MAX) in case c; every part agrees ("kahek\374mnele viiele") except in the last
     * four cases, where the parts before the last stand in the genitive ("kahek\374mne viiega") */
    static void cardinal(uint64_t n, Case c, bool plural, std::string& out);
    /* ordinal: appends n (0 to MAX) as an ordinal in case c; the parts before the last stand in the genitive
     * ("kahek\374mne neljandal") */
    static void ordinal(uint64_t n, Case c, bool plural, std::string& out);
    /* ordinal: appends n in the nominative ("kahek\374mne neljas") */
    static void ordinal(uint64_t n, std::string& out) { ordinal(n, Nom, false, out); }
    /* fraction: appends the part named by denominator d (3 kolmandik, 8 kaheksandik; 2 teine), in the partitive
     * (kolmandikku) when many; false (out untouched) when d has no such word (0, 1, 21, above MAX) */
    static bool fraction(uint64_t d, bool many, std::string& out);
    /* ending: the case ending of c put on the genitive stem ("le" for All); "" for Nom, Gen and Par */
    static const char* ending(Case c);
    /* caseOf: the case whose ending is the n bytes at p (Gen for an empty ending, Par for "t"); false when none */
    static bool caseOf(const char* p, size_t n, Case& c);
    /* ordinalEnding: the n bytes at p are how an ordinal of value is written after its digits: the end of its
     * genitive stem (two letters at least: "nda" of kolmanda, "se" of teise) and an ending ("l" adessive, "d" plural
     * nominative, "id" plural partitive, "te" and an ending plural: 3-ndal, 2-sel, 1980ndad, 80ndatel); false when not
     */
    static bool ordinalEnding(uint64_t value, const char* p, size_t n, Case& c, bool& plural);
    /* digits: appends each digit of [b, e) as its word ("null", "\374ks", ...); non-digits are skipped */
    static void digits(const char* b, const char* e, std::string& out);
    /* amount: appends the digit string [b, e) as a cardinal, or digit by digit when it has a leading zero or more
     * than twelve digits */
    static void amount(const char* b, const char* e, std::string& out);
    /* value: the digits of [b, e) as a number; false (value untouched) when empty or above MAX */
    static bool value(const char* b, const char* e, uint64_t& n);
};

#endif
