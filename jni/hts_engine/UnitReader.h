#ifndef UNITREADER_H
#define UNITREADER_H

#include <cstddef>
#include <cstdint>

#include "NormContext.h"
#include "NumberSpeller.h"

struct NormEntry;

// Units and money after a number (5 kg, 2,50 \244, $5): which unit stands
// there, and its words in the form the number asks for.  Words go to the
// context's scratch words, after the number's.
class UnitReader {
public:
    /* UnitReader: reads with cx (not owned) */
    explicit UnitReader(NormContext& cx) : cx(cx) {}

    /* before: the currency sign at p standing before an amount ($5, \2435), null when none */
    const NormEntry* before(const char* p);
    /* after: the unit after the number ending at q (blanks between), else the sign read before the number; where
     * it starts in u and its length in len (0 for the sign before); null when none */
    const NormEntry* after(const char* q, const char*& u, size_t& len);
    /* money: v is an amount with cents of the currency unit: both read ("kaks eurot viiskümmend senti"); false
     * (nothing written) when it is no such amount */
    bool money(const NormContext::Value& v, const NormEntry* unit);
    /* name: the unit's name after the number: the nominative after 1, the partitive otherwise */
    void name(bool one, const NormEntry* unit);
    /* inCase: n and the unit in case c, as an ending after a hyphen asks (8%-ni kaheksa protsendini); false (nothing
     * written) when the unit does not decline */
    bool inCase(uint64_t n, NumberSpeller::Case c, const NormEntry* unit);
    /* genitive: n and the unit in the genitive, before a postposition (seitsme kilomeetri kaugusel) */
    void genitive(uint64_t n, const NormEntry* unit);

private:
    NormContext& cx;
};

#endif
