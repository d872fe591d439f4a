/*
 * Looks up the currency sign or unit beside a number in the lexicon and writes its words, in the
 * form the number asks for, at the end of cx.words. The two lookups return null when nothing fits,
 * and the other methods dereference the entry, so the caller must rule out null first. Money and
 * case readings can be declined; cx.words is then left as it was, so another reading can follow.
 */
#include "UnitReader.h"

#include <cstring>

#include "Lexicon.h"
#include "NormTable.h"

const NormEntry* UnitReader::before(const char* p) {
    size_t len = 0;
    bool more = false;
    const NormEntry* en = cx.lexicon->findUnit(p, p + 1, true, more, len);
    return en && (en->flags & NormTable::Before) ? en : nullptr;
}

const NormEntry* UnitReader::after(const char* q, const char*& u, size_t& len) {
    u = cx.skipBlanks(q, false);
    len = 0;
    const NormEntry* unit = cx.lexicon->findUnit(u, cx.end, cx.final, cx.starved, len);
    if (!unit && cx.unitBefore) {
        // The sign read before the number serves when no unit follows it. u goes back to q with
        // length 0, so the blanks skipped above do not count as part of a unit.
        unit = cx.unitBefore;
        u = q;
        len = 0;
    }
    return unit;
}

bool UnitReader::money(const NormContext::Value& v, const NormEntry* unit) {
    if (!unit->subOne || !v.fb || v.fe - v.fb > 2) return false;
    // "2,50 \244" is two euros and fifty cents.
    const int cents = NormContext::twoDigits(v.fb, v.fe) * (v.fe - v.fb == 1 ? 10 : 1);
    const bool wholeZero = v.ie - v.ib == 1 && *v.ib == '0';
    // "0,50" gives the cents alone, but "0,00" still says its whole part, or nothing at all would
    // be read.
    if (!wholeZero || cents == 0) {
        cx.sayInteger(v);
        name(v.ie - v.ib == 1 && *v.ib == '1', unit);
    }
    if (cents != 0) {
        NumberSpeller::cardinal(static_cast<uint64_t>(cents), cx.words);
        cx.words += ' ';
        cx.words += cents == 1 ? unit->subOne : unit->subMany;
    }
    return true;
}

void UnitReader::name(bool one, const NormEntry* unit) {
    cx.words += ' ';
    cx.words += one ? unit->one : unit->many;
}

bool UnitReader::inCase(uint64_t n, NumberSpeller::Case c, const NormEntry* unit) {
    if (!unit->genStem) return false;
    // Before "-ni", "-na", "-ta" and "-ga" only the unit takes the ending.
    NumberSpeller::cardinal(n, c >= NumberSpeller::Ter ? NumberSpeller::Gen : c, false, cx.words);
    cx.words += ' ';
    if (c == NumberSpeller::Par) {
        cx.words += n == 1 ? unit->one : unit->many;
    } else {
        // A unit of two words takes the ending on the first: kilomeetrile tunnis.
        const char* space = std::strchr(unit->genStem, ' ');
        // For "kilomeetri tunnis" first is 10: "kilomeetri", the ending, then " tunnis" with its
        // own space.
        const size_t first = space ? static_cast<size_t>(space - unit->genStem) : std::strlen(unit->genStem);
        cx.words.append(unit->genStem, first);
        cx.words += NumberSpeller::ending(c);
        cx.words += unit->genStem + first;
    }
    return true;
}

// genStem must be set: unlike inCase, this does not test it.
void UnitReader::genitive(uint64_t n, const NormEntry* unit) {
    NumberSpeller::cardinal(n, NumberSpeller::Gen, false, cx.words);
    cx.words += ' ';
    cx.words += unit->genStem;
}
