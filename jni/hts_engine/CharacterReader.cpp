#include "CharacterReader.h"

#include <cstring>
#include <string>

#include "Lexicon.h"
#include "LispAna.h"
#include "NormTable.h"
#include "NounCase.h"
#include "NumberSpeller.h"
#include "UnicodeNames.h"
#include "ex_ctype.h"

namespace {

// The code point of a Latin-9 byte: eight bytes differ from Latin-1.
char32_t codePoint(unsigned char c) {
    switch (c) {
        case 0xA4:
            return 0x20AC;
        case 0xA6:
            return 0x160;
        case 0xA8:
            return 0x161;
        case 0xB4:
            return 0x17D;
        case 0xB8:
            return 0x17E;
        case 0xBC:
            return 0x152;
        case 0xBD:
            return 0x153;
        case 0xBE:
            return 0x178;
        default:
            return c;
    }
}

// Capitals that can be said as an Estonian word: four letters or more, two
// vowels at least, at most two consonants at the start, and further on at
// most two in a row, or three in a word of the Estonian alphabet alone, as
// its words have them (TARTU, NATO, KONTROLL, ANDMED; not HTML, BMW, ISBN,
// EBCDIC).
bool pronounceable(const std::string& lower) {
    if (lower.size() < 4) return false;
    bool estonian = true;
    for (char ch : lower)
        estonian = estonian && !(NormTable::letterClass(static_cast<unsigned char>(ch)) & NormTable::Foreign);
    int vowels = 0;
    int run = 0;
    for (char ch : lower) {
        if (NormContext::isVowel(static_cast<unsigned char>(ch))) {
            ++vowels;
            run = 0;
        } else if (++run > (vowels == 0 || !estonian ? 2 : 3)) {
            return false;
        }
    }
    return vowels >= 2 && vowels < static_cast<int>(lower.size());
}

// The longest run of capitals read as an acronym or a Roman numeral.
constexpr size_t MAX_ACRONYM = 12;

}  // namespace

void CharacterReader::lone(unsigned char c) {
    const char ch = static_cast<char>(c);
    if (NormContext::isDigit(c)) {
        cx.words.clear();
        NumberSpeller::digits(&ch, &ch + 1, cx.words);
        cx.emit(cx.words);
    } else if (NormContext::isLetter(c)) {
        spell(&ch, &ch + 1);
    } else if (c == ' ') {
        cx.emit(NormTable::spaceName());
    } else if (const char* name = UnicodeNames::name(codePoint(c))) {
        cx.emit(name);
    }
    // A character without a name is left out: no stray sound.
}

void CharacterReader::spell(const char* b, const char* e) {
    for (const char* r = b; r < e; ++r) {
        const unsigned char c = NormContext::toLower(static_cast<unsigned char>(*r));
        const char* name = NormTable::letterName(c);
        if (!name) {
            // A foreign letter by the name of its Estonian spelling: \351 as e.
            const char* f = NormTable::foreign(c);
            if (f) name = NormTable::letterName(NormContext::toLower(static_cast<unsigned char>(*f)));
        }
        if (name) cx.emit(name);
    }
}

unsigned CharacterReader::roman(const char* p, const char* q) {
    static const char* const DIGITS[4][10] = {
        {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"},
        {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"},
        {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"},
        {"", "M", "MM", "MMM", "", "", "", "", "", ""},
    };
    // Read greedily, place by place from the thousands; only the canonical spelling counts.
    unsigned value = 0;
    const char* r = p;
    for (int place = 3; place >= 0; --place) {
        int best = 0;
        size_t bestLen = 0;
        for (int d = 1; d < 10; ++d) {
            const size_t k = std::strlen(DIGITS[place][d]);
            if (k > bestLen && k <= static_cast<size_t>(q - r) && std::memcmp(r, DIGITS[place][d], k) == 0) {
                best = d;
                bestLen = k;
            }
        }
        r += bestLen;
        value = value * 10 + static_cast<unsigned>(best);
    }
    return r == q ? value : 0;
}

const char* CharacterReader::capitals(const char* p, const char* q) {
    const size_t n = static_cast<size_t>(q - p);
    // Longer runs of capitals are no acronyms (a pasted code, a shouted word).
    if (n > MAX_ACRONYM) return nullptr;
    cx.lower.assign(p, q);
    ex_ctype::toLower(cx.lower);
    const unsigned value = roman(p, q);
    // A word of capitals the lexicon knows is never a Roman numeral (CD, MIX, NATO).
    const Lexicon::Capitals* known = cx.lexicon->capitals(cx.lower.data(), cx.lower.size());
    if (value != 0 && !known) {
        // After a name a nominative ordinal (Peeter I, Louis XIV); no name has a numeral above 40 (MDI is letters).
        const bool single = n == 1;
        const bool lone = single && (*p == 'I' || *p == 'V' || *p == 'X');
        if (cx.nameBefore && (!single || lone) && value <= 40) {
            cx.words.clear();
            NumberSpeller::ordinal(value, cx.words);
            cx.emit(cx.words);
            return q;
        }
        if ((!single || lone) && !cx.capsBefore) {
            // Before a word it agrees with it (XIX sajandil); in a sentence of capitals it is a word.  A lone I, V
            // or X, and a numeral above 100 (CDX), is one only before a noun counted so (X kongress, I liiga).
            const char* w = cx.skipBlanks(q, false);
            const int c = cx.at(w);
            const bool capsNext = w > q && NormContext::isUpper(c) && NormContext::isUpper(cx.at(w + 1));
            if (cx.starved) return q;
            const bool counted = w > q && NormContext::isLetter(c) && cases.takesOrdinalAt(w);
            if (cx.starved) return q;
            if (!capsNext && (counted || (!single && value <= 100))) {
                NumberSpeller::Case k = NumberSpeller::Nom;
                bool plural = false;
                if (w > q && NormContext::isLower(c) && !cases.nounCase(w, false, false, false, k, plural)) {
                    if (cx.starved) return q;
                    k = NumberSpeller::Nom;
                }
                cx.words.clear();
                NumberSpeller::ordinal(value, k, plural, cx.words);
                cx.emit(cx.words);
                return q;
            }
        }
    }
    if (known && known->asWord) {
        cx.st.afterCaps = true;
        if (!known->reading) return nullptr;
        cx.emit(known->reading);
        return q;
    }
    if (known && known->reading) {
        cx.emit(known->reading);
        return q;
    }
    // A capital alone stands for the letter: vitamiin C, plaan B.  A known acronym is spelled.
    if (n > 1 && !known) {
        // A sentence of capitals (\304RA PUUTU) is words.
        bool sentence = cx.capsBefore;
        if (!sentence) {
            const char* w = cx.skipBlanks(q, false);
            sentence = w > q && NormContext::isUpper(cx.at(w)) && NormContext::isUpper(cx.at(w + 1));
            if (cx.starved) return q;
        }
        cx.st.afterCaps = true;
        if (sentence || pronounceable(cx.lower) ||
            (cx.ana && cx.ana->analysis(cx.lower.data(), cx.lower.size()).pos != 'x'))
            return nullptr;
    }
    spell(p, q);
    // TV-saade: the hyphen before the word is not read; an ending goes on
    // the last letter's name (USA-s "uu ess aas", SMS-i "ess emm essi").
    if (cx.at(q) != '-' || !NormContext::isLower(cx.at(q + 1))) return q;
    const char* e = q + 1;
    while (NormContext::isLower(cx.at(e))) ++e;
    const int after = cx.at(e);
    if (cx.starved) return q;
    const size_t k = static_cast<size_t>(e - q - 1);
    if (NormContext::isLetter(after) || NormContext::isDigit(after) || !NormTable::isAcronymEnding(q + 1, k))
        return q + 1;
    cx.out->append(q + 1, e);
    cx.st.lastOut = static_cast<unsigned char>(e[-1]);
    return e;
}
