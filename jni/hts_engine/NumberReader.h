#ifndef NUMBERREADER_H
#define NUMBERREADER_H

#include <cstdint>

#include "NormContext.h"

class DateTimeReader;
class NounCase;
class UnitReader;
struct NormEntry;

// Numbers and what they are read with: cardinals, decimals, ordinals in the
// case of the next word, endings after a hyphen (7-le, 1980ndad, 7-aastane),
// ranges, fractions, telephone numbers and digit groups, with the dates,
// times and units they may be.
class NumberReader {
public:
    /* NumberReader: reads with cx, the case of the next word from cases, dates and times with dates and units with
     * units (none owned) */
    NumberReader(NormContext& cx, NounCase& cases, DateTimeReader& dates, UnitReader& units)
        : cx(cx), cases(cases), dates(dates), units(units) {}

    /* read: a number at p with what follows it (range, unit, ordinal dot); signWord is read first when given; the
     * end of what it read */
    const char* read(const char* p, const char* signWord);

private:
    /* dateOrFraction: a date, a clock time or a fraction at p, read and written; null when it is none */
    const char* dateOrFraction(const char* p);
    /* joined: the numbers joined to v in one token (10-12, 1.2.3, 1,2): v is read with what joins it to the next,
     * which becomes v; q moves past them; false when there are none */
    bool joined(const char*& q, NormContext::Value& v);
    /* declined: the whole number n ending at q (its unit, if any, ending at r) declined by an ending after it or in
     * agreement with the next word, and written; the end of what it read, or null when it does not decline */
    const char* declined(const char* q, const char* r, uint64_t n, const NormEntry* unit);
    /* phone: digit groups joined by blanks or hyphens at p, digit by digit */
    const char* phone(const char* p);
    /* digitGroups: digit groups joined by single blanks that are no thousands ("6612 3456", "53 44 22 11"), read as a
     * telephone number; null when they are none */
    const char* digitGroups(const char* p);
    /* ending: the case ending or compound word after a number [q, ...) ("-le", "ndatel", "-aastane") read with n;
     * null when there is none */
    const char* ending(const char* q, uint64_t n, const NormEntry* unit);
    /* fraction: "1/3" at p as a fraction; null when it is none */
    const char* fraction(const char* p);
    /* ordinal: v before its dot as an ordinal in the case of the next word; the end of what it read, or null */
    const char* ordinal(const char* dot, const NormContext::Value& v);
    /* readValue: the number at q (digit groups, with a decimal part when decimal); q moves past it */
    NormContext::Value readValue(const char*& q, bool decimal);
    /* yearNoun: the word at w, already read whole, makes a number before it a year (aastal) */
    bool yearNoun(const char* w);
    /* integer: the integer v without a fraction as n; false when it has a leading zero or is above MAX */
    static bool integer(const NormContext::Value& v, uint64_t& n);
    /* sayValue: v into words, followed by unit (null: none) in the form the number calls for */
    void sayValue(const NormContext::Value& v, const NormEntry* unit);

    NormContext& cx;
    NounCase& cases;
    DateTimeReader& dates;
    UnitReader& units;
};

#endif
