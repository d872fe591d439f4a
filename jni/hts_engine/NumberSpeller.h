#ifndef NUMBERSPELLER_H
#define NUMBERSPELLER_H

#include <cstdint>
#include <string>

// Estonian number words in Latin-9: cardinals up to 999 999 999 999 in the
// nominative, ordinals in the nominative or as a genitive stem with a case
// ending, and digit strings read one digit at a time.  Words are separated
// by single spaces; the first is kept apart from what out already holds by a
// space, and nothing is written after the last.
class NumberSpeller {
public:
    /* MAX: the largest value read as an amount; longer digit strings are read digit by digit */
    static constexpr uint64_t MAX = 999999999999ULL;

    /* cardinal: appends n (at most MAX) in the nominative: 2014 "kaks tuhat neliteist" */
    static void cardinal(uint64_t n, std::string& out);
    /* ordinal: appends n (1 to MAX) as an ordinal; without suffix in the nominative ("kahekümne neljas"), otherwise
     * the last part's genitive stem (plural stem when plural) + suffix: "l" gives "kaheteistkümnendal" */
    static void ordinal(uint64_t n, std::string& out, const char* suffix = nullptr, bool plural = false);
    /* digits: appends each digit of [b, e) as its word ("null", "\374ks", ...); non-digits are skipped */
    static void digits(const char* b, const char* e, std::string& out);
    /* amount: appends the digit string [b, e) as a cardinal, or digit by digit when it has a leading zero or more
     * than twelve digits */
    static void amount(const char* b, const char* e, std::string& out);
    /* value: the digits of [b, e) as a number; false (value untouched) when empty or above MAX */
    static bool value(const char* b, const char* e, uint64_t& n);
};

#endif
