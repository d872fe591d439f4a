#ifndef NOUNCASE_H
#define NOUNCASE_H

#include <string>

#include "NormContext.h"
#include "NumberSpeller.h"

// The case of the word after a number or a Roman numeral, which the number
// agrees with: from the analyser's reading where the dictionaries know the
// word, from the lexicon's nouns, and from endings that no nominative has.
class NounCase {
public:
    /* NounCase: reads with cx (not owned) */
    explicit NounCase(NormContext& cx) : cx(cx) {}

    /* nounCase: the case of the lower-case word at w that a number before it agrees with (after a cardinal: only
     * clear endings, and none that a nominative after "\374ks" may have when one; after a unit also a postposition
     * itself); false when the word shows none */
    bool nounCase(const char* w, bool afterCardinal, bool one, bool unit, NumberSpeller::Case& c, bool& plural);
    /* takesOrdinalAt: the word at w is a noun a Roman numeral before it is an ordinal of (kongress, liiga) */
    bool takesOrdinalAt(const char* w);

private:
    /* keepsNominative: the lower-case noun ends in a nominative the tables or the lexicon know (aasta, kongress) */
    bool keepsNominative(const std::string& noun) const;
    /* bareEndingIsCase: the lower-case noun's last letter ("-l", "-s") is its case ending, not part of a nominative */
    bool bareEndingIsCase(const std::string& noun);

    NormContext& cx;
};

#endif
