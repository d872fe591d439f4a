#include "NounCase.h"

#include "Lexicon.h"
#include "LispAna.h"
#include "NormTable.h"
#include "ex_ctype.h"

bool NounCase::keepsNominative(const std::string& noun) const {
    return NormTable::keepsNominative(noun.data(), noun.size()) || cx.lexicon->endsInNoun(noun.data(), noun.size());
}

bool NounCase::takesOrdinalAt(const char* w) {
    const char* we = w;
    while (NormContext::isLetter(cx.at(we))) ++we;
    if (cx.starved) return false;
    std::string noun(w, we);
    ex_ctype::toLower(noun);
    return cx.lexicon->takesOrdinal(noun.data(), noun.size());
}

bool NounCase::bareEndingIsCase(const std::string& noun) {
    // A bare "-l" or "-s" ends many nominatives too (k\374simus, tunnel,
    // hotell): it is the case only when the dictionaries read the word so, or
    // the word is a listed noun's stem with it (klassis, mail).
    if (cx.ana && cx.ana->readsWith(noun.data(), noun.size(), 0)) return false;
    return (cx.ana && cx.ana->readsWith(noun.data(), noun.size(), 1)) ||
           cx.lexicon->isNounForm(noun.data(), noun.size(), 1);
}

bool NounCase::nounCase(const char* w, bool afterCardinal, bool one, bool unit, NumberSpeller::Case& c, bool& plural) {
    const char* we = w;
    while (NormContext::isLetter(cx.at(we))) ++we;
    if (cx.starved || we == w) return false;
    std::string noun(w, we);
    ex_ctype::toLower(noun);
    if (NormTable::isMonthName(noun.data(), noun.size())) return false;
    // A number or unit right before a postposition is a genitive: kahe asemel, viie euro eest (but "3 kohta" is
    // mostly three places).
    const bool places = noun == "kohta" && !unit;
    if (!places && NormTable::isPostposition(noun.data(), noun.size())) {
        c = NumberSpeller::Gen;
        plural = false;
        return true;
    }
    // A nominative the dictionaries or the table of nouns know ends like a case only by chance (liiga, maailmas\365da).
    const bool nominative = keepsNominative(noun) || (cx.ana && cx.ana->readsWith(noun.data(), noun.size(), 0));
    const NormCaseEnding* ce = nominative ? nullptr : NormTable::caseEnding(noun.data(), noun.size(), afterCardinal);
    if (ce) {
        // After "\374ks" the noun is a nominative, and many end like an adessive or inessive (n\344dal, k\374simus).
        const bool bare = ce->ending[1] == 0;
        if (!(one && ce->afterVowel) && (!bare || bareEndingIsCase(noun))) {
            // Before "-ni", "-na", "-ta" and "-ga" only the noun takes the ending: kolme tunniga.
            c = ce->which >= NumberSpeller::Ter ? NumberSpeller::Gen : ce->which;
            plural = ce->plural;
            return true;
        }
    }
    if (!NormContext::isVowel(static_cast<unsigned char>(noun.back()))) return false;
    // A genitive: before a postposition (seitsme p\344eva jooksul), or after an ordinal a word in a vowel that is
    // no nominative (3. koha).
    const char* v = cx.skipBlanks(we, false);
    if (v > we && NormContext::isLower(cx.at(v))) {
        const char* ve = v;
        while (NormContext::isLetter(cx.at(ve))) ++ve;
        if (cx.starved) return false;
        std::string next(v, ve);
        ex_ctype::toLower(next);
        if (NormTable::isPostposition(next.data(), next.size())) {
            c = NumberSpeller::Gen;
            plural = false;
            return true;
        }
    }
    if (cx.starved || afterCardinal || keepsNominative(noun)) return false;
    c = NumberSpeller::Gen;
    plural = false;
    return true;
}
