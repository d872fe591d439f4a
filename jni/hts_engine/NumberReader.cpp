#include "NumberReader.h"

#include <cstring>

#include "DateTimeReader.h"
#include "Lexicon.h"
#include "NormTable.h"
#include "NounCase.h"
#include "NumberSpeller.h"
#include "UnitReader.h"
#include "tokenMashine.h"

NormContext::Value NumberReader::readValue(const char*& q, bool decimal) {
    NormContext::Value v;
    v.ib = q;
    while (NormContext::isDigit(cx.at(q))) ++q;
    // Thousands grouped by a space: a first group of 1 to 3 digits, then
    // groups of exactly three ("2 500", "1 000 000"), twelve digits at most.
    int digits = static_cast<int>(q - v.ib);
    if (digits <= 3 && *v.ib != '0') {
        while (digits + 3 <= 12 && NormContext::isBlank(cx.at(q)) && NormContext::isDigit(cx.at(q + 1)) &&
               NormContext::isDigit(cx.at(q + 2)) && NormContext::isDigit(cx.at(q + 3)) &&
               !NormContext::isDigit(cx.at(q + 4))) {
            q += 4;
            digits += 3;
        }
    }
    v.ie = q;
    const int sep = cx.at(q);
    if (decimal && (sep == ',' || sep == '.') && NormContext::isDigit(cx.at(q + 1))) {
        const char* r = q + 1;
        while (NormContext::isDigit(cx.at(r))) ++r;
        // "1,2,3" is a list and "1.2.3" a numbering, not decimals.
        if (!(cx.at(r) == sep && NormContext::isDigit(cx.at(r + 1)))) {
            v.fb = q + 1;
            v.fe = r;
            q = r;
        }
    }
    return v;
}

void NumberReader::sayValue(const NormContext::Value& v, const NormEntry* unit) {
    const bool one = v.fb == nullptr && v.ie - v.ib == 1 && *v.ib == '1';
    if (unit && units.money(v, unit)) return;
    cx.sayInteger(v);
    if (v.fb) {
        cx.words += " koma";
        // Zeros after the comma are read one by one: 2,05 "kaks koma null viis".
        const char* p = v.fb;
        while (p < v.fe - 1 && *p == '0') {
            cx.words += " null";
            ++p;
        }
        NumberSpeller::amount(p, v.fe, cx.words);
    }
    if (unit) units.name(one, unit);
}

const char* NumberReader::read(const char* p, const char* signWord) {
    cx.words.clear();
    if (signWord == nullptr) {
        if (const char* q = dateOrFraction(p)) return q;
        if (cx.starved) return p + 1;
    }
    if (signWord) cx.words += signWord;
    if (cx.phoneBefore) return phone(p);
    if (!signWord) {
        if (const char* r = digitGroups(p)) return r;
        if (cx.starved) return p + 1;
    }

    const char* q = p;
    // After "versioon" the dots stay: 3.1 is "kolm punkt \374ks".
    NormContext::Value v = readValue(q, !cx.versionBefore);
    // The rest of what the scanner takes as one number: ranges, numberings,
    // lists and other joined numbers.
    const bool single = !joined(q, v);
    if (cx.starved) return q;

    const char* u = q;
    size_t len = 0;
    const NormEntry* unit = units.after(q, u, len);
    if (cx.starved) return q;
    // A whole number may decline: with an ending (7-le, 8%-ni, 1980ndad, 7-aastane) or agreeing with the next word.
    uint64_t n = 0;
    const bool declines = single && !v.fb && !cx.kellBefore && !cx.streetBefore && integer(v, n);
    if (declines) {
        const char* r = unit ? u + len : q;
        if (const char* e = declined(q, r, n, unit)) return e;
        if (cx.starved) return q;
    }
    if (unit) {
        sayValue(v, unit);
        q = u + len;
        // "5 milj. eurot": the dot of an abbreviated unit goes with it before a lower-case word.
        if ((unit->flags & NormTable::Abbrev) && cx.at(q) == '.') {
            const char* w = cx.skipBlanks(q + 1, false);
            if (w > q + 1 && NormContext::isLower(cx.at(w))) q = q + 1;
            if (cx.starved) return q;
        }
    } else if (single && !signWord && !v.fb && cx.at(q) == '.') {
        if (const char* r = ordinal(q, v)) {
            cx.emit(cx.words);
            return r;
        }
        if (cx.starved) return q;
        sayValue(v, nullptr);
    } else if (signWord && std::strcmp(signWord, "pluss") == 0 && single && !v.fb && v.ie - v.ib >= 3) {
        // "+372": a calling code, read digit by digit, and so is the number after it.
        NumberSpeller::digits(v.ib, v.ie, cx.words);
        cx.emit(cx.words);
        cx.st.afterPhone = true;
        return q;
    } else {
        sayValue(v, nullptr);
    }
    cx.emit(cx.words);
    cx.st.afterNumber = true;
    return q;
}

bool NumberReader::joined(const char*& q, NormContext::Value& v) {
    bool any = false;
    for (;;) {
        const int c = cx.at(q);
        if (c == -1 || !NormContext::isDigit(cx.at(q + 1))) break;
        const bool isJoin = c == '-' || c == 0xA2 || (c < 0x80 && tokenMashine::byteClass[c] == tokenMashine::P);
        if (!isJoin) break;
        sayValue(v, nullptr);
        any = true;
        if (c == '-' && cx.streetBefore) {
            // A house number: P\344rna tn 7-3 is "seitse kolm".
        } else if (c == '-' || c == 0xA2) {
            // 0xA2 is what an en dash becomes in Latin-9: "10\2612" is a range too.
            cx.words += " kuni";
        } else if (c == '.') {
            cx.words += " punkt";
        } else if (c == ',') {
            cx.words += ',';
        } else if (const char* sym = cx.lexicon->symbol(static_cast<unsigned char>(c))) {
            cx.words += ' ';
            cx.words += sym;
        } else {
            cx.words += ' ';
            cx.words += static_cast<char>(c);
        }
        ++q;
        v = readValue(q, c == '-' || c == 0xA2);
    }
    return any;
}

const char* NumberReader::dateOrFraction(const char* p) {
    const char* q = dates.read(p);
    if (cx.starved) return q ? q : p + 1;
    if (!q) q = fraction(p);
    if (!q || cx.starved) return q;
    cx.emit(cx.words);
    cx.st.afterNumber = true;
    return q;
}

const char* NumberReader::declined(const char* q, const char* r, uint64_t n, const NormEntry* unit) {
    if (const char* e = ending(r, n, unit)) return e;
    // A number glued to letters is part of a code (s\365ne2 sees, dup2 eba\365nnestus): it agrees with nothing.
    if (cx.starved || NormContext::isLetter(cx.st.lastIn)) return nullptr;
    const char* w = cx.skipBlanks(r, false);
    NumberSpeller::Case k = NumberSpeller::Nom;
    bool plural = false;
    const bool one = n % 10 == 1 && n % 100 != 11;
    // A year written without its dot agrees as an ordinal: 1980 aastal.
    const bool year = !unit && n >= 1000 && n <= 2999 && w > r && NormContext::isLower(cx.at(w)) && yearNoun(w);
    if (year && cases.nounCase(w, false, false, false, k, plural)) {
        NumberSpeller::ordinal(n, k, plural, cx.words);
        cx.emit(cx.words);
        cx.st.afterNumber = true;
        return r;
    }
    if (cx.starved) return nullptr;
    if (!year && w > r && NormContext::isLower(cx.at(w)) && (!unit || unit->genStem) && (unit || cx.at(q) != '.') &&
        cases.nounCase(w, true, one && !unit, unit != nullptr, k, plural) && k != NumberSpeller::Nom) {
        // After a unit the number and the unit are a genitive (seitsme kilomeetri kaugusel).
        if (unit) {
            units.genitive(n, unit);
        } else {
            NumberSpeller::cardinal(n, k, false, cx.words);
        }
        cx.emit(cx.words);
        cx.st.afterNumber = true;
        return r;
    }
    return nullptr;
}

bool NumberReader::yearNoun(const char* w) {
    char word[8];
    size_t k = 0;
    for (const char* r = w; r < cx.end && k < sizeof word && NormContext::isLetter(static_cast<unsigned char>(*r)); ++r)
        word[k++] = static_cast<char>(NormContext::toLower(static_cast<unsigned char>(*r)));
    return NormTable::isYearNoun(word, k);
}

bool NumberReader::integer(const NormContext::Value& v, uint64_t& n) {
    char digits[16];
    size_t k = 0;
    for (const char* r = v.ib; r < v.ie; ++r) {
        if (!NormContext::isDigit(static_cast<unsigned char>(*r))) continue;
        if (k == sizeof digits) return false;
        digits[k++] = *r;
    }
    // A leading zero is read digit by digit and does not decline.
    return k > 0 && (k == 1 || digits[0] != '0') && NumberSpeller::value(digits, digits + k, n);
}

const char* NumberReader::ending(const char* q, uint64_t n, const NormEntry* unit) {
    const bool hyphen = cx.at(q) == '-';
    const char* r = hyphen ? q + 1 : q;
    const char* s = r;
    while (NormContext::isLower(cx.at(s))) ++s;
    const int after = cx.at(s);
    if (cx.starved || s == r || NormContext::isLetter(after) || NormContext::isDigit(after)) return nullptr;
    const size_t k = static_cast<size_t>(s - r);
    NumberSpeller::Case c = NumberSpeller::Nom;
    bool plural = false;
    if (!unit && NumberSpeller::ordinalEnding(n, r, k, c, plural)) {
        // An ordinal: 3-ndal, 2-sel, 1980ndad, 80ndatel.
        NumberSpeller::ordinal(n, c, plural, cx.words);
    } else if (!hyphen) {
        return nullptr;
    } else if (NumberSpeller::caseOf(r, k, c)) {
        // The number's own case: 7-le seitsmele; a unit takes it too, 8%-ni kaheksa protsendini.
        if (unit && !units.inCase(n, c, unit)) return nullptr;
        if (!unit) NumberSpeller::cardinal(n, c, false, cx.words);
    } else if (!unit && k >= 3 && NormContext::isLetter(cx.st.lastIn)) {
        // A code of letters and digits before a word (A5-formaat): the code, then the word.
        NumberSpeller::cardinal(n, cx.words);
        cx.emit(cx.words);
        cx.st.afterNumber = true;
        return r;
    } else if (!unit && k >= 3) {
        // A compound adjective on the genitive: 7-aastane seitsmeaastane.
        NumberSpeller::cardinal(n, NumberSpeller::Gen, false, cx.words);
        NormContext::respell(r, s, cx.words);
    } else {
        return nullptr;
    }
    cx.emit(cx.words);
    cx.st.afterNumber = true;
    return s;
}

const char* NumberReader::fraction(const char* p) {
    // 1/3 "\374ks kolmandik", 3/8 "kolm kaheksandikku"; not 24/7 nor 1/2/3.
    const char* q = p;
    while (NormContext::isDigit(cx.at(q))) ++q;
    if (cx.at(q) != '/') return nullptr;
    const char* d = q + 1;
    const char* de = d;
    while (NormContext::isDigit(cx.at(de))) ++de;
    const int c = cx.at(de);
    if (cx.starved || de == d) return nullptr;
    if (c >= 0 && c < 0x80 && tokenMashine::byteClass[c] == tokenMashine::P && NormContext::isDigit(cx.at(de + 1)))
        return nullptr;
    uint64_t a = 0;
    uint64_t b = 0;
    if (cx.starved || *p == '0' || *d == '0' || !NumberSpeller::value(p, q, a) || !NumberSpeller::value(d, de, b) ||
        a >= b || b > 1000)
        return nullptr;
    const size_t mark = cx.words.size();
    NumberSpeller::cardinal(a, cx.words);
    if (!NumberSpeller::fraction(b, a != 1, cx.words)) {
        cx.words.resize(mark);
        return nullptr;
    }
    return de;
}

const char* NumberReader::digitGroups(const char* p) {
    // Groups that are no thousands (those have three digits each after the
    // first) are read as a telephone number is: "6612 3456" digit by digit,
    // "53 44 22 11" pair by pair.
    constexpr int MAX_GROUPS = 6;
    const char* start[MAX_GROUPS];
    const char* stop[MAX_GROUPS];
    int groups = 0;
    int total = 0;
    bool thousands = true;
    bool years = true;
    const char* q = p;
    for (;;) {
        const char* g = q;
        while (NormContext::isDigit(cx.at(q))) ++q;
        const int len = static_cast<int>(q - g);
        if (len < 2 || len > 4 || groups == MAX_GROUPS) return nullptr;
        if (groups == 0 ? len > 3 : len != 3) thousands = false;
        // "1999 2014" is a list of years.
        if (len != 4 || *g < '1' || *g > '2') years = false;
        start[groups] = g;
        stop[groups] = q;
        ++groups;
        total += len;
        if (!NormContext::isBlank(cx.at(q)) || !NormContext::isDigit(cx.at(q + 1))) break;
        ++q;
    }
    // A decimal, range, time or date after the last group is another item.
    const int c = cx.at(q);
    const bool goesOn =
        (c == ',' || c == '.' || c == ':' || c == '-' || c == '/') && NormContext::isDigit(cx.at(q + 1));
    if (cx.starved || groups < 2 || thousands || years || total < 7 || goesOn || NormContext::isLetter(c))
        return nullptr;
    for (int i = 0; i < groups; ++i) {
        if (stop[i] - start[i] == 2) {
            NumberSpeller::amount(start[i], stop[i], cx.words);
        } else {
            NumberSpeller::digits(start[i], stop[i], cx.words);
        }
    }
    cx.emit(cx.words);
    cx.st.afterNumber = true;
    return q;
}

const char* NumberReader::phone(const char* p) {
    // Digit groups joined by blanks or hyphens, read digit by digit: 5123 4567, 5123-4567.
    const char* q = p;
    for (;;) {
        while (NormContext::isDigit(cx.at(q))) ++q;
        const int c = cx.at(q);
        if (!(NormContext::isBlank(c) || c == '-') || !NormContext::isDigit(cx.at(q + 1))) break;
        ++q;
    }
    if (cx.starved) return q;
    NumberSpeller::digits(p, q, cx.words);
    cx.emit(cx.words);
    cx.st.afterNumber = true;
    return q;
}

const char* NumberReader::ordinal(const char* dot, const NormContext::Value& v) {
    // "12. mail": a number, its dot, a blank and a lower-case word.  In a
    // range of ordinals ("1.-3. mail", "24.-26.06.") the first takes the
    // case of the word after the last.
    const char* nounDot = dot;
    const int c = cx.at(dot + 1);
    const bool range = (c == '-' || c == 0xA2) && NormContext::isDigit(cx.at(dot + 2));
    if (range) {
        nounDot = dot + 2;
        while (NormContext::isDigit(cx.at(nounDot))) ++nounDot;
        if (cx.at(nounDot) != '.') return nullptr;
    }
    const char* w = cx.skipBlanks(nounDot + 1, false);
    const bool noun = w > nounDot + 1 && NormContext::isLower(cx.at(w));
    if (cx.starved || (!noun && !range)) return nullptr;
    NumberSpeller::Case k = NumberSpeller::Nom;
    bool plural = false;
    if (noun && !cases.nounCase(w, false, false, false, k, plural)) {
        if (cx.starved) return nullptr;
        k = NumberSpeller::Nom;
    }
    uint64_t n = 0;
    if (!integer(v, n) || n == 0) return nullptr;
    NumberSpeller::ordinal(n, k, plural, cx.words);
    if (!range) return dot + 1;
    cx.words += " kuni";
    return dot + 2;
}
