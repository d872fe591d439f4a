#include "TextNormalizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "Lexicon.h"
#include "LispAna.h"
#include "NormTable.h"
#include "NumberSpeller.h"
#include "UnicodeNames.h"
#include "ex_ctype.h"
#include "nivo_tts.h"
#include "tokenMashine.h"

namespace {

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

bool isUpper(int c) {
    return c >= 0 && (NormTable::letterClass(static_cast<unsigned char>(c)) & NormTable::Upper);
}

bool isLower(int c) {
    return c >= 0 && (NormTable::letterClass(static_cast<unsigned char>(c)) & NormTable::Lower);
}

bool isLetter(int c) {
    return c >= 0 && NormTable::letterClass(static_cast<unsigned char>(c)) != 0;
}

bool isAsciiAlnum(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c);
}

// Spaces inside one phrase: between digit groups, a number and its unit, an
// ordinal and its noun.  0xA0 is the no-break space.
bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == 0xA0;
}

bool isSpace(int c) {
    return isBlank(c) || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A byte that the scanner makes part of a word or a number: two such bytes
// written side by side would merge into one token.
bool joins(unsigned char c) {
    const unsigned char k = tokenMashine::byteClass[c];
    return k == tokenMashine::L || k == tokenMashine::D;
}

unsigned char toLower(unsigned char c) {
    return ex_ctype::iso15lower[c];
}

// The bytes of a word that may not be copied as they are (the table says
// how each is spelled; one it does not list is copied after all).
bool respelled(unsigned char c) {
    return NormTable::letterClass(c) & NormTable::Foreign;
}

// The letters from b to e in the Estonian spelling, appended to out.
void respell(const char* b, const char* e, std::string& out) {
    for (const char* r = b; r < e; ++r) {
        const unsigned char c = static_cast<unsigned char>(*r);
        if (c == 'c' || c == 'C') {
            // c is ts before a front vowel (Cecilia), k elsewhere (Cooper).
            const unsigned char n = r + 1 < e ? toLower(static_cast<unsigned char>(r[1])) : 0;
            const char* f = NormTable::foreign(n);
            const unsigned char v = f ? static_cast<unsigned char>(*f) : n;
            const bool front = v == 'e' || v == 'i' || n == 'y';
            out += c == 'c' ? (front ? "ts" : "k") : (front ? "Ts" : "K");
        } else if (const char* f = NormTable::foreign(c)) {
            out += f;
        } else {
            out += static_cast<char>(c);
        }
    }
}

bool isVowel(unsigned char c) {
    c = toLower(c);
    return std::strchr("aeiouy", c) != nullptr || c == 0xF5 || c == 0xE4 || c == 0xF6 || c == 0xFC;
}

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
// vowels at least, at most two consonants at the start and three in a row
// further on, as words have them (TARTU, NATO, KONTROLL, ANDMED; not HTML,
// BMW, ISBN).
bool pronounceable(const std::string& lower) {
    if (lower.size() < 4) return false;
    int vowels = 0;
    int run = 0;
    for (char ch : lower) {
        if (isVowel(static_cast<unsigned char>(ch))) {
            ++vowels;
            run = 0;
        } else if (++run > (vowels == 0 ? 2 : 3)) {
            return false;
        }
    }
    return vowels >= 2 && vowels < static_cast<int>(lower.size());
}

int twoDigits(const char* b, const char* e) {
    int v = 0;
    for (const char* p = b; p < e; ++p) v = v * 10 + (*p - '0');
    return v;
}

// The longest run of capitals read as an acronym or a Roman numeral.
constexpr size_t MAX_ACRONYM = 12;

}  // namespace

TextNormalizer::TextNormalizer() : lexicon(&Lexicon::builtIn()) {}

void TextNormalizer::setLexicon(const Lexicon* lex) {
    lexicon = lex ? lex : &Lexicon::builtIn();
}

bool TextNormalizer::keepsNominative(const std::string& noun) const {
    return NormTable::keepsNominative(noun.data(), noun.size()) || lexicon->endsInNoun(noun.data(), noun.size());
}

void TextNormalizer::reset() {
    st = State();
}

size_t TextNormalizer::normalize(const char* b, const char* e, bool isFinal, std::string& o) {
    end = e;
    final = isFinal;
    out = &o;
    const char* p = b;
    while (p < e) {
        const State saved = st;
        const size_t mark = o.size();
        starved = false;
        const char* q = item(p);
        if (starved) {
            // The item may go on in the next piece of text: read it then, whole.
            o.resize(mark);
            st = saved;
            break;
        }
        st.lastIn = static_cast<unsigned char>(q[-1]);
        p = q;
    }
    out = nullptr;
    return static_cast<size_t>(p - b);
}

int TextNormalizer::at(const char* q) {
    if (q < end) return static_cast<unsigned char>(*q);
    if (!final) starved = true;
    return -1;
}

const char* TextNormalizer::skipBlanks(const char* q, bool newlines) {
    for (int c = at(q); newlines ? isSpace(c) : isBlank(c); c = at(q)) ++q;
    return q;
}

const char* TextNormalizer::skipBlanksAndMarks(const char* q) {
    for (;;) {
        q = skipBlanks(q, true);
        if (at(q) != '#' || at(q + 1) != 'M' || at(q + 2) != '#') return q;
        const char* r = q + 3;
        int n = 0;
        while (at(r) != -1 && at(r) != '#' && n <= 25) ++r, ++n;
        if (at(r) != '#' || n < 1 || n > 25) return q;
        q = r + 1;
    }
}

void TextNormalizer::emit(const char* w) {
    if (*w == 0) return;
    if (joins(st.lastOut)) *out += ' ';
    *out += w;
    st.lastOut = static_cast<unsigned char>(out->back());
    st.needSpace = true;
}

void TextNormalizer::emit(const std::string& w) {
    emit(w.c_str());
}

void TextNormalizer::copy(const char* b, const char* e) {
    if (b >= e) return;
    if (st.needSpace && joins(static_cast<unsigned char>(*b))) *out += ' ';
    out->append(b, static_cast<size_t>(e - b));
    st.lastOut = static_cast<unsigned char>(e[-1]);
    st.needSpace = false;
}

const char* TextNormalizer::item(const char* p) {
    const int c = static_cast<unsigned char>(*p);
    // A character alone on its line (a screen reader moving letter by letter) is named.
    if ((st.lastIn == 0 || st.lastIn == '\n' || st.lastIn == '\r') && (c == ' ' || !isSpace(c))) {
        const int next = at(p + 1);
        if (starved) return p + 1;
        // A line of white space inside a longer text is silent: only a text
        // that is one space (a request, a line of the driver) names it.
        bool named = c != ' ';
        if (!named && st.lastIn == 0) {
            const int n2 = next == -1 ? -1 : at(p + 2);
            named = next == -1 || (next == '\n' && n2 == -1) || (next == '\r' && (n2 == -1 || (n2 == '\n' && at(p + 3) == -1)));
            if (starved) return p + 1;
        }
        if ((next == -1 || next == '\n' || next == '\r') && named) {
            lone(static_cast<unsigned char>(c));
            return p + 1;
        }
    }
    if (isSpace(c)) {
        // A run of white space ends after a line end, so that a line of one character is seen from its start.
        const char* q = p + 1;
        if (c != '\n' && c != '\r')
            while (q < end && isSpace(static_cast<unsigned char>(*q))) {
                const int d = static_cast<unsigned char>(*q++);
                if (d == '\n' || d == '\r') break;
            }
        copy(p, q);
        return q;
    }
    const bool wasNumber = st.afterNumber;
    kellBefore = st.afterKell;
    phoneBefore = st.afterPhone;
    st.afterNumber = false;
    st.afterKell = false;
    streetBefore = st.afterStreet;
    versionBefore = st.afterVersion;
    nameBefore = st.afterName;
    capsBefore = st.afterCaps;
    st.afterStreet = st.afterVersion = st.afterName = st.afterCaps = false;
    // "tel: 5123 4567": the colon keeps the number a phone number.
    st.afterPhone = phoneBefore && c == ':';
    // A digit or letter right after one was cut from its item because the
    // item was too long to wait for (ibNormalize::HOLD_MAX): it goes on as
    // it began, digit by digit or as a plain word.
    if (isDigit(c) && isDigit(st.lastIn)) {
        const char* q = p;
        while (q < end && isDigit(static_cast<unsigned char>(*q))) ++q;
        words.clear();
        NumberSpeller::digits(p, q, words);
        emit(words);
        return q;
    }
    if (isLetter(c) && isLetter(st.lastIn)) {
        const char* q = p;
        while (q < end && isLetter(static_cast<unsigned char>(*q))) ++q;
        copy(p, q);
        return q;
    }
    if (isDigit(c)) return number(p, nullptr);
    if (isLetter(c)) return word(p);
    if (c == '#') return mark(p);
    if (c == '-' || c == '+') {
        st.afterNumber = wasNumber;
        return sign(p);
    }
    // An en dash (0xA2 in Latin-9) between a time or date and a number.
    if (c == 0xA2 && wasNumber && isDigit(st.lastIn) && isDigit(at(p + 1))) {
        emit("kuni");
        return p + 1;
    }
    // A currency sign before the amount: $5, \2435.
    if (isDigit(at(p + 1))) {
        size_t len = 0;
        bool more = false;
        const NormEntry* en = lexicon->findUnit(p, p + 1, true, more, len);
        if (en && (en->flags & NormTable::Before)) {
            unitBefore = en;
            const char* r = number(p + 1, nullptr);
            unitBefore = nullptr;
            return r;
        }
    }
    if (const char* s = lexicon->symbol(static_cast<unsigned char>(c))) {
        emit(s);
        return p + 1;
    }
    // Everything else is the scanner's business; a run of it is copied at once.
    const char* q = p + 1;
    while (q < end) {
        const int d = static_cast<unsigned char>(*q);
        if (isSpace(d) || isDigit(d) || isLetter(d) || d == '#' || d == '-' || d == '+' ||
            lexicon->symbol(static_cast<unsigned char>(d)))
            break;
        ++q;
    }
    copy(p, q);
    return q;
}

const char* TextNormalizer::mark(const char* p) {
    // Exactly the scanner's marks: "#M#", 1 to 25 bytes other than "#", "#".
    const int m = at(p + 1);
    if (m == 'M' && at(p + 2) == '#') {
        const char* q = p + 3;
        int n = 0;
        int c = at(q);
        while (c != -1 && c != '#' && n <= 25) {
            ++q;
            ++n;
            c = at(q);
        }
        if (starved) return p + 1;
        if (c == '#' && n >= 1 && n <= 25) {
            copy(p, q + 1);
            return q + 1;
        }
        // The "M" of a mark that is none stays as it is written, no letter
        // to name.
        copy(p, p + 2);
        // An identifier too long for a mark is text; readings shorter than
        // their digits (1 000 000) must not shrink it into a mark.  The
        // scanner gives the same tokens with the space.
        if (n > 25) *out += ' ';
        return p + 2;
    }
    if (starved) return p + 1;
    copy(p, m == 'M' ? p + 2 : p + 1);
    return m == 'M' ? p + 2 : p + 1;
}

const char* TextNormalizer::sign(const char* p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const unsigned char before = st.lastIn;
    const bool opens = before == 0 || isSpace(before) || before == '(' || before == '[';
    if (isDigit(at(p + 1)) && opens) {
        st.afterNumber = false;
        return number(p + 1, c == '-' ? "miinus" : "pluss");
    }
    if (c == '+') {
        st.afterNumber = false;
        emit("pluss");
        return p + 1;
    }
    // "10:30-12:00": a range between a time or date and a number.
    if (st.afterNumber && isDigit(before) && isDigit(at(p + 1))) {
        st.afterNumber = false;
        emit("kuni");
        return p + 1;
    }
    // "5 - 3": a spaced minus between numbers.
    if (st.afterNumber && isBlank(before) && isBlank(at(p + 1))) {
        const char* q = skipBlanks(p + 1, false);
        if (isDigit(at(q))) {
            st.afterNumber = false;
            emit("miinus");
            return p + 1;
        }
    }
    st.afterNumber = false;
    copy(p, p + 1);
    return p + 1;
}

const char* TextNormalizer::word(const char* p) {
    const char* q = p;
    bool plain = true;
    for (int c = at(q); isLetter(c); c = at(q)) {
        if (respelled(static_cast<unsigned char>(c))) plain = false;
        ++q;
    }
    if (starved) return q;

    const int next = at(q);
    const int after = next == -1 ? -1 : at(q + 1);
    if ((next == '.' || next == '@' || next == ':' || next == '/' || next == '-' || next == '_') &&
        (isAsciiAlnum(after) || (next == ':' && after == '/'))) {
        if (const char* a = address(p)) return a;
        if (starved) return q;
    }

    // A single letter before a hyphen and a word is its letter name: e-arve "ee arve", x-telg.
    if (q - p == 1 && next == '-' && isLower(after)) {
        spell(p, q);
        return q + 1;
    }

    if (const char* r = foreignName(p, q)) return r;
    if (starved) return q;

    if (q - p <= 4) {
        size_t len = 0;
        if (const NormEntry* en = lexicon->findAbbrev(p, end, final, starved, len)) {
            if (starved) return q;
            emit(en->one);
            const unsigned clue = NormTable::clue(en->one, std::strlen(en->one));
            st.afterPhone = clue & NormTable::Phone;
            st.afterKell = clue & NormTable::Kell;
            st.afterStreet = clue & NormTable::Street;
            const char* r = p + len;
            if (at(r) != '.') return r;
            // Its own dot ends the sentence at the end of the text, and before
            // a capitalised word unless the abbreviation names what follows
            // (dr. Tamm, nr. 5): "oli u. Siis", "jne. #M#x# Siis".
            const char* s = skipBlanksAndMarks(r + 1);
            const int c = at(s);
            if (starved) return r;
            const bool keep = c == -1 || (isUpper(c) && !(en->flags & NormTable::Title));
            return keep ? r : r + 1;
        }
        if (starved) return q;
    }

    // Most words show at their second letter that they are no capitals.
    bool caps = true;
    for (const char* r = p; caps && r < q; ++r) caps = isUpper(static_cast<unsigned char>(*r));
    if (caps) {
        if (const char* r = capitals(p, q)) return r;
        if (starved) return q;
    } else if ((q - p == 1 && isDigit(st.lastIn)) ||
               (isDigit(next) && std::none_of(p, q, [](char ch) { return isVowel(static_cast<unsigned char>(ch)); }))) {
        // Letters glued to digits: Kase 4a, mp4.
        spell(p, q);
        return q;
    }
    if (starved) return q;

    if (plain) {
        copy(p, q);
    } else {
        words.clear();
        respell(p, q, words);
        copy(words.data(), words.data() + words.size());
    }
    const unsigned clue = NormTable::clue(p, static_cast<size_t>(q - p));
    st.afterKell = clue & NormTable::Kell;
    st.afterPhone = clue & NormTable::Phone;
    st.afterVersion = clue & NormTable::Version;
    st.afterStreet = (clue & NormTable::Street) && (!(clue & NormTable::NameOnly) || nameBefore);
    st.afterName = q - p >= 2 && isUpper(static_cast<unsigned char>(*p)) && !caps;
    st.afterCaps = caps && q - p >= 2;
    return q;
}

const char* TextNormalizer::foreignName(const char* p, const char* q) {
    const size_t n = static_cast<size_t>(q - p);
    if (const Lexicon::Name* name = lexicon->name(p, n)) {
        // An ending after an apostrophe or a hyphen: Google'i, Spotify-s.
        const int c = at(q);
        if ((c == '\'' || c == '-') && isLower(at(q + 1))) {
            const char* e = q + 1;
            while (isLower(at(e))) ++e;
            const int after = at(e);
            if (starved) return q;
            if (!isLetter(after) && !isDigit(after) && NormTable::isAcronymEnding(q + 1, static_cast<size_t>(e - q - 1))) {
                sayName(*name, q + 1, e);
                return e;
            }
        }
        if (starved) return q;
        sayName(*name, q, q);
        return q;
    }
    // An ending written straight on: Facebookis, WhatsAppi.
    for (size_t k = 1; k <= 4 && k + 2 <= n && isLower(static_cast<unsigned char>(p[n - k])); ++k) {
        const Lexicon::Name* name = lexicon->name(p, n - k);
        if (name && NormTable::isAcronymEnding(p + n - k, k)) {
            sayName(*name, p + n - k, q);
            return q;
        }
    }
    return nullptr;
}

void TextNormalizer::sayName(const Lexicon::Name& name, const char* b, const char* e) {
    // The ending goes on the genitive stem, whose "i" it repeats: Google'ist "guuglist".
    words.clear();
    if (b == e || !name.genitive) {
        words = name.reading;
    } else {
        words = name.genitive;
        if (*b == 'i') ++b;
    }
    words.append(b, e);
    emit(words);
    st.afterName = isUpper(static_cast<unsigned char>(*name.reading));
}

void TextNormalizer::lone(unsigned char c) {
    const char ch = static_cast<char>(c);
    if (isDigit(c)) {
        words.clear();
        NumberSpeller::digits(&ch, &ch + 1, words);
        emit(words);
    } else if (isLetter(c)) {
        spell(&ch, &ch + 1);
    } else if (c == ' ') {
        emit(NormTable::spaceName());
    } else if (const char* name = UnicodeNames::name(codePoint(c))) {
        emit(name);
    }
    // A character without a name is left out: no stray sound.
}

void TextNormalizer::spell(const char* b, const char* e) {
    for (const char* r = b; r < e; ++r) {
        const unsigned char c = toLower(static_cast<unsigned char>(*r));
        const char* name = NormTable::letterName(c);
        if (!name) {
            // A foreign letter by the name of its Estonian spelling: \351 as e.
            const char* f = NormTable::foreign(c);
            if (f) name = NormTable::letterName(toLower(static_cast<unsigned char>(*f)));
        }
        if (name) emit(name);
    }
}

unsigned TextNormalizer::roman(const char* p, const char* q) {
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

const char* TextNormalizer::capitals(const char* p, const char* q) {
    const size_t n = static_cast<size_t>(q - p);
    // Longer runs of capitals are no acronyms (a pasted code, a shouted word).
    if (n > MAX_ACRONYM) return nullptr;
    lower.assign(p, q);
    ex_ctype::toLower(lower);
    const unsigned value = roman(p, q);
    // A word of capitals the lexicon knows is never a Roman numeral (CD, MIX, NATO).
    const Lexicon::Capitals* known = lexicon->capitals(lower.data(), lower.size());
    if (value != 0 && !known) {
        // After a name a nominative ordinal (Peeter I, Louis XIV); no name has a numeral above 40 (MDI is letters).
        const bool single = n == 1;
        const bool lone = single && (*p == 'I' || *p == 'V' || *p == 'X');
        if (nameBefore && (!single || lone) && value <= 40) {
            words.clear();
            NumberSpeller::ordinal(value, words);
            emit(words);
            return q;
        }
        if ((!single || lone) && !capsBefore) {
            // Before a word it agrees with it (XIX sajandil); in a sentence of capitals it is a word.  A lone I, V
            // or X, and a numeral above 100 (CDX), is one only before a noun counted so (X kongress, I liiga).
            const char* w = skipBlanks(q, false);
            const int c = at(w);
            const bool capsNext = w > q && isUpper(c) && isUpper(at(w + 1));
            if (starved) return q;
            const bool counted = w > q && isLetter(c) && takesOrdinalAt(w);
            if (starved) return q;
            if (!capsNext && (counted || (!single && value <= 100))) {
                NumberSpeller::Case k = NumberSpeller::Nom;
                bool plural = false;
                if (w > q && isLower(c) && !nounCase(w, false, false, false, k, plural)) {
                    if (starved) return q;
                    k = NumberSpeller::Nom;
                }
                words.clear();
                NumberSpeller::ordinal(value, k, plural, words);
                emit(words);
                return q;
            }
        }
    }
    if (known && known->asWord) {
        st.afterCaps = true;
        if (!known->reading) return nullptr;
        emit(known->reading);
        return q;
    }
    if (known && known->reading) {
        emit(known->reading);
        return q;
    }
    // A capital alone stands for the letter: vitamiin C, plaan B.  A known acronym is spelled.
    if (n > 1 && !known) {
        // A sentence of capitals (\304RA PUUTU) is words.
        bool sentence = capsBefore;
        if (!sentence) {
            const char* w = skipBlanks(q, false);
            sentence = w > q && isUpper(at(w)) && isUpper(at(w + 1));
            if (starved) return q;
        }
        st.afterCaps = true;
        if (sentence || pronounceable(lower) ||
            Nivo_tts::getAna().analysis(lower.data(), lower.size()).pos != 'x')
            return nullptr;
    }
    spell(p, q);
    // TV-saade: the hyphen before the word is not read; an ending goes on
    // the last letter's name (USA-s "uu ess aas", SMS-i "ess emm essi").
    if (at(q) != '-' || !isLower(at(q + 1))) return q;
    const char* e = q + 1;
    while (isLower(at(e))) ++e;
    const int after = at(e);
    if (starved) return q;
    const size_t k = static_cast<size_t>(e - q - 1);
    if (isLetter(after) || isDigit(after) || !NormTable::isAcronymEnding(q + 1, k)) return q + 1;
    out->append(q + 1, e);
    st.lastOut = static_cast<unsigned char>(e[-1]);
    return e;
}

bool TextNormalizer::takesOrdinalAt(const char* w) {
    const char* we = w;
    while (isLetter(at(we))) ++we;
    if (starved) return false;
    std::string noun(w, we);
    ex_ctype::toLower(noun);
    return lexicon->takesOrdinal(noun.data(), noun.size());
}

bool TextNormalizer::bareEndingIsCase(const std::string& noun) {
    // A bare "-l" or "-s" ends many nominatives too (k\374simus, tunnel,
    // hotell): it is the case only when the dictionaries read the word so, or
    // the word is a listed noun's stem with it (klassis, mail).
    LispAna& ana = Nivo_tts::getAna();
    if (ana.readsWith(noun.data(), noun.size(), 0)) return false;
    return ana.readsWith(noun.data(), noun.size(), 1) || lexicon->isNounForm(noun.data(), noun.size(), 1);
}

bool TextNormalizer::nounCase(const char* w, bool afterCardinal, bool one, bool unit, NumberSpeller::Case& c,
                              bool& plural) {
    const char* we = w;
    while (isLetter(at(we))) ++we;
    if (starved || we == w) return false;
    std::string noun(w, we);
    ex_ctype::toLower(noun);
    if (NormTable::isMonthName(noun.data(), noun.size())) return false;
    // A unit before a postposition is a genitive: viie euro eest.
    if (unit && NormTable::isPostposition(noun.data(), noun.size())) {
        c = NumberSpeller::Gen;
        plural = false;
        return true;
    }
    // A nominative the dictionaries or the table of nouns know ends like a case only by chance (liiga, maailmas\365da).
    const bool nominative = keepsNominative(noun) ||
                            Nivo_tts::getAna().readsWith(noun.data(), noun.size(), 0);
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
    if (!isVowel(static_cast<unsigned char>(noun.back()))) return false;
    // A genitive: before a postposition (seitsme p\344eva jooksul), or after an ordinal a word in a vowel that is
    // no nominative (3. koha).
    const char* v = skipBlanks(we, false);
    if (v > we && isLower(at(v))) {
        const char* ve = v;
        while (isLetter(at(ve))) ++ve;
        if (starved) return false;
        std::string next(v, ve);
        ex_ctype::toLower(next);
        if (NormTable::isPostposition(next.data(), next.size())) {
            c = NumberSpeller::Gen;
            plural = false;
            return true;
        }
    }
    if (starved || afterCardinal || keepsNominative(noun)) return false;
    c = NumberSpeller::Gen;
    plural = false;
    return true;
}

const char* TextNormalizer::address(const char* p) {
    const char* q = p;
    for (int c = at(q); isAsciiAlnum(c) || (c != -1 && NormTable::addressMark(static_cast<unsigned char>(c)));
         c = at(q))
        ++q;
    if (starved) return nullptr;
    // A final ".", "/" or ":" belongs to the sentence, not to the address.
    while (q > p && !isAsciiAlnum(static_cast<unsigned char>(q[-1]))) --q;

    size_t n = static_cast<size_t>(q - p);
    auto startsWith = [&](const char* s) {
        const size_t k = std::strlen(s);
        if (n < k) return false;
        for (size_t i = 0; i < k; ++i)
            if (toLower(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(s[i])) return false;
        return true;
    };
    bool is = startsWith("www.") || startsWith("http://") || startsWith("https://");
    if (!is) {
        // Only a web address has a query ("?", "=", "&"); elsewhere they end it.
        for (const char* r = p; r < q; ++r)
            if (*r == '?' || *r == '=' || *r == '&') {
                q = r;
                break;
            }
        while (q > p && !isAsciiAlnum(static_cast<unsigned char>(q[-1]))) --q;
        n = static_cast<size_t>(q - p);
        // mari@neti.ee, or a host name ending in a known domain: neti.ee/uudised.
        const char* atSign = static_cast<const char*>(std::memchr(p, '@', n));
        const char* host = atSign ? atSign + 1 : p;
        const char* hostEnd = host;
        while (hostEnd < q &&
               (isAsciiAlnum(static_cast<unsigned char>(*hostEnd)) || *hostEnd == '.' || *hostEnd == '-'))
            ++hostEnd;
        const char* dot = nullptr;
        for (const char* r = host; r < hostEnd; ++r)
            if (*r == '.') dot = r;
        if (dot && dot > host && (!atSign || atSign > p)) {
            is = atSign != nullptr || NormTable::isTopLevelDomain(dot + 1, static_cast<size_t>(hostEnd - dot - 1));
        }
    }
    if (!is) return nullptr;

    for (const char* r = p; r < q;) {
        const unsigned char c = static_cast<unsigned char>(*r);
        if (isDigit(c)) {
            const char* s = r;
            while (s < q && isDigit(static_cast<unsigned char>(*s))) ++s;
            words.clear();
            NumberSpeller::digits(r, s, words);
            emit(words);
            r = s;
        } else if (isAsciiAlnum(c)) {
            const char* s = r;
            bool vowel = false;
            while (s < q && isAsciiAlnum(static_cast<unsigned char>(*s)) && !isDigit(static_cast<unsigned char>(*s)))
                vowel = isVowel(static_cast<unsigned char>(*s++)) || vowel;
            if (vowel) {
                // A word in the Estonian spelling; never an abbreviation
                // (info@tel.ee is no telephone).
                words.clear();
                respell(r, s, words);
                emit(words);
            } else {
                // No vowel: spelt out letter by letter (www, ftp).
                for (const char* t = r; t < s; ++t)
                    emit(NormTable::addressLetterName(toLower(static_cast<unsigned char>(*t))));
            }
            r = s;
        } else {
            emit(NormTable::addressMark(c));
            ++r;
        }
    }
    return q;
}

TextNormalizer::Value TextNormalizer::readValue(const char*& q, bool decimal) {
    Value v;
    v.ib = q;
    while (isDigit(at(q))) ++q;
    // Thousands grouped by a space: a first group of 1 to 3 digits, then
    // groups of exactly three ("2 500", "1 000 000"), twelve digits at most.
    int digits = static_cast<int>(q - v.ib);
    if (digits <= 3 && *v.ib != '0') {
        while (digits + 3 <= 12 && isBlank(at(q)) && isDigit(at(q + 1)) && isDigit(at(q + 2)) && isDigit(at(q + 3)) &&
               !isDigit(at(q + 4))) {
            q += 4;
            digits += 3;
        }
    }
    v.ie = q;
    const int sep = at(q);
    if (decimal && (sep == ',' || sep == '.') && isDigit(at(q + 1))) {
        const char* r = q + 1;
        while (isDigit(at(r))) ++r;
        // "1,2,3" is a list and "1.2.3" a numbering, not decimals.
        if (!(at(r) == sep && isDigit(at(r + 1)))) {
            v.fb = q + 1;
            v.fe = r;
            q = r;
        }
    }
    return v;
}

void TextNormalizer::sayPart(const char* b, const char* e) {
    NumberSpeller::amount(b, e, words);
}

void TextNormalizer::sayInteger(const Value& v) {
    if (v.ie - v.ib <= 15) {
        // Group spaces are dropped: "2 500" is one number.
        char digits[16];
        size_t n = 0;
        for (const char* p = v.ib; p < v.ie; ++p)
            if (isDigit(static_cast<unsigned char>(*p))) digits[n++] = *p;
        sayPart(digits, digits + n);
    } else {
        sayPart(v.ib, v.ie);
    }
}

void TextNormalizer::sayValue(const Value& v, const NormEntry* unit) {
    const bool one = v.fb == nullptr && v.ie - v.ib == 1 && *v.ib == '1';
    if (unit && unit->subOne && v.fb && v.fe - v.fb <= 2) {
        // Money: "2,50 \244" is two euros and fifty cents.
        int cents = twoDigits(v.fb, v.fe) * (v.fe - v.fb == 1 ? 10 : 1);
        const bool wholeZero = v.ie - v.ib == 1 && *v.ib == '0';
        if (!wholeZero || cents == 0) {
            sayInteger(v);
            words += ' ';
            words += (v.ie - v.ib == 1 && *v.ib == '1') ? unit->one : unit->many;
        }
        if (cents != 0) {
            NumberSpeller::cardinal(static_cast<uint64_t>(cents), words);
            words += ' ';
            words += cents == 1 ? unit->subOne : unit->subMany;
        }
        return;
    }
    sayInteger(v);
    if (v.fb) {
        words += " koma";
        // Zeros after the comma are read one by one: 2,05 "kaks koma null viis".
        const char* p = v.fb;
        while (p < v.fe - 1 && *p == '0') {
            words += " null";
            ++p;
        }
        sayPart(p, v.fe);
    }
    if (unit) {
        words += ' ';
        words += one ? unit->one : unit->many;
    }
}

const char* TextNormalizer::number(const char* p, const char* signWord) {
    words.clear();
    if (signWord == nullptr) {
        if (const char* q = dateOrTime(p)) {
            if (starved) return q;
            emit(words);
            st.afterNumber = true;
            return q;
        }
        if (starved) return p + 1;
        if (const char* q = fraction(p)) {
            emit(words);
            st.afterNumber = true;
            return q;
        }
        if (starved) return p + 1;
    }
    if (signWord) words += signWord;
    if (phoneBefore) return phone(p);
    if (!signWord) {
        if (const char* r = digitGroups(p)) return r;
        if (starved) return p + 1;
    }

    const char* q = p;
    // After "versioon" the dots stay: 3.1 is "kolm punkt \374ks".
    Value v = readValue(q, !versionBefore);
    bool single = true;
    // The rest of what the scanner takes as one number: ranges, numberings,
    // lists and other joined numbers.
    for (;;) {
        const int c = at(q);
        if (c == -1 || !isDigit(at(q + 1))) break;
        const bool isJoin = c == '-' || c == 0xA2 || (c < 0x80 && tokenMashine::byteClass[c] == tokenMashine::P);
        if (!isJoin) break;
        sayValue(v, nullptr);
        single = false;
        if (c == '-' && streetBefore) {
            // A house number: Pärna tn 7-3 is "seitse kolm".
        } else if (c == '-' || c == 0xA2) {
            // 0xA2 is what an en dash becomes in Latin-9: "10\2612" is a range too.
            words += " kuni";
        } else if (c == '.') {
            words += " punkt";
        } else if (c == ',') {
            words += ',';
        } else if (const char* s = lexicon->symbol(static_cast<unsigned char>(c))) {
            words += ' ';
            words += s;
        } else {
            words += ' ';
            words += static_cast<char>(c);
        }
        ++q;
        v = readValue(q, c == '-' || c == 0xA2);
    }
    if (starved) return q;

    const char* u = skipBlanks(q, false);
    size_t len = 0;
    const NormEntry* unit = lexicon->findUnit(u, end, final, starved, len);
    if (starved) return q;
    if (!unit && unitBefore) {
        unit = unitBefore;
        u = q;
        len = 0;
    }
    // A whole number may decline: with an ending (7-le, 8%-ni, 1980ndad, 7-aastane) or agreeing with the next word.
    uint64_t n = 0;
    const bool declines = single && !v.fb && !kellBefore && !streetBefore && integer(v, n);
    if (declines) {
        const char* r = unit ? u + len : q;
        if (const char* e = ending(r, n, unit)) return e;
        if (starved) return q;
        const char* w = skipBlanks(r, false);
        NumberSpeller::Case k = NumberSpeller::Nom;
        bool plural = false;
        const bool one = n % 10 == 1 && n % 100 != 11;
        // A year written without its dot agrees as an ordinal: 1980 aastal.
        const bool year = !unit && n >= 1000 && n <= 2999 && w > r && isLower(at(w)) && yearNoun(w);
        if (year && nounCase(w, false, false, false, k, plural)) {
            NumberSpeller::ordinal(n, k, plural, words);
            emit(words);
            st.afterNumber = true;
            return r;
        }
        if (starved) return q;
        if (!year && w > r && isLower(at(w)) && (!unit || unit->genStem) && (unit || at(q) != '.') &&
            nounCase(w, true, one && !unit, unit != nullptr, k, plural) && k != NumberSpeller::Nom) {
            // After a unit the number and the unit are a genitive (seitsme kilomeetri kaugusel).
            if (unit) k = NumberSpeller::Gen;
            NumberSpeller::cardinal(n, k, false, words);
            if (unit) {
                words += ' ';
                words += unit->genStem;
            }
            emit(words);
            st.afterNumber = true;
            return r;
        }
        if (starved) return q;
    }
    if (unit) {
        sayValue(v, unit);
        q = u + len;
        // "5 milj. eurot": the dot of an abbreviated unit goes with it before a lower-case word.
        if ((unit->flags & NormTable::Abbrev) && at(q) == '.') {
            const char* w = skipBlanks(q + 1, false);
            if (w > q + 1 && isLower(at(w))) q = q + 1;
            if (starved) return q;
        }
    } else if (single && !signWord && !v.fb && at(q) == '.') {
        if (const char* r = ordinal(q, v)) {
            emit(words);
            return r;
        }
        if (starved) return q;
        sayValue(v, nullptr);
    } else if (signWord && std::strcmp(signWord, "pluss") == 0 && single && !v.fb && v.ie - v.ib >= 3) {
        // "+372": a calling code, read digit by digit, and so is the number after it.
        NumberSpeller::digits(v.ib, v.ie, words);
        emit(words);
        st.afterPhone = true;
        return q;
    } else {
        sayValue(v, nullptr);
    }
    emit(words);
    st.afterNumber = true;
    return q;
}

bool TextNormalizer::yearNoun(const char* w) {
    char word[8];
    size_t k = 0;
    for (const char* r = w; r < end && k < sizeof word && isLetter(static_cast<unsigned char>(*r)); ++r)
        word[k++] = static_cast<char>(toLower(static_cast<unsigned char>(*r)));
    return NormTable::isYearNoun(word, k);
}

bool TextNormalizer::integer(const Value& v, uint64_t& n) {
    char digits[16];
    size_t k = 0;
    for (const char* r = v.ib; r < v.ie; ++r) {
        if (!isDigit(static_cast<unsigned char>(*r))) continue;
        if (k == sizeof digits) return false;
        digits[k++] = *r;
    }
    // A leading zero is read digit by digit and does not decline.
    return k > 0 && (k == 1 || digits[0] != '0') && NumberSpeller::value(digits, digits + k, n);
}

const char* TextNormalizer::ending(const char* q, uint64_t n, const NormEntry* unit) {
    const bool hyphen = at(q) == '-';
    const char* r = hyphen ? q + 1 : q;
    const char* s = r;
    while (isLower(at(s))) ++s;
    const int after = at(s);
    if (starved || s == r || isLetter(after) || isDigit(after)) return nullptr;
    const size_t k = static_cast<size_t>(s - r);
    NumberSpeller::Case c = NumberSpeller::Nom;
    bool plural = false;
    if (!unit && NumberSpeller::ordinalEnding(n, r, k, c, plural)) {
        // An ordinal: 3-ndal, 2-sel, 1980ndad, 80ndatel.
        NumberSpeller::ordinal(n, c, plural, words);
    } else if (!hyphen) {
        return nullptr;
    } else if (NumberSpeller::caseOf(r, k, c)) {
        // The number's own case: 7-le seitsmele; a unit takes it too, 8%-ni kaheksa protsendini.
        if (unit && !unit->genStem) return nullptr;
        NumberSpeller::cardinal(n, unit && c >= NumberSpeller::Ter ? NumberSpeller::Gen : c, false, words);
        if (unit) {
            words += ' ';
            if (c == NumberSpeller::Par) {
                words += n == 1 ? unit->one : unit->many;
            } else {
                words += unit->genStem;
                words += NumberSpeller::ending(c);
            }
        }
    } else if (!unit && k >= 3 && isLetter(st.lastIn)) {
        // A code of letters and digits before a word (A5-formaat): the code, then the word.
        NumberSpeller::cardinal(n, words);
        emit(words);
        st.afterNumber = true;
        return r;
    } else if (!unit && k >= 3) {
        // A compound adjective on the genitive: 7-aastane seitsmeaastane.
        NumberSpeller::cardinal(n, NumberSpeller::Gen, false, words);
        respell(r, s, words);
    } else {
        return nullptr;
    }
    emit(words);
    st.afterNumber = true;
    return s;
}

const char* TextNormalizer::fraction(const char* p) {
    // 1/3 "\374ks kolmandik", 3/8 "kolm kaheksandikku"; not 24/7 nor 1/2/3.
    const char* q = p;
    while (isDigit(at(q))) ++q;
    if (at(q) != '/') return nullptr;
    const char* d = q + 1;
    const char* de = d;
    while (isDigit(at(de))) ++de;
    const int c = at(de);
    if (starved || de == d) return nullptr;
    if (c >= 0 && c < 0x80 && tokenMashine::byteClass[c] == tokenMashine::P && isDigit(at(de + 1))) return nullptr;
    uint64_t a = 0;
    uint64_t b = 0;
    if (starved || *p == '0' || *d == '0' || !NumberSpeller::value(p, q, a) || !NumberSpeller::value(d, de, b) ||
        a >= b || b > 1000)
        return nullptr;
    const size_t mark = words.size();
    NumberSpeller::cardinal(a, words);
    if (!NumberSpeller::fraction(b, a != 1, words)) {
        words.resize(mark);
        return nullptr;
    }
    return de;
}

const char* TextNormalizer::digitGroups(const char* p) {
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
        while (isDigit(at(q))) ++q;
        const int len = static_cast<int>(q - g);
        if (len < 2 || len > 4 || groups == MAX_GROUPS) return nullptr;
        if (groups == 0 ? len > 3 : len != 3) thousands = false;
        // "1999 2014" is a list of years.
        if (len != 4 || *g < '1' || *g > '2') years = false;
        start[groups] = g;
        stop[groups] = q;
        ++groups;
        total += len;
        if (!isBlank(at(q)) || !isDigit(at(q + 1))) break;
        ++q;
    }
    // A decimal, range, time or date after the last group is another item.
    const int c = at(q);
    const bool goesOn = (c == ',' || c == '.' || c == ':' || c == '-' || c == '/') && isDigit(at(q + 1));
    if (starved || groups < 2 || thousands || years || total < 7 || goesOn || isLetter(c)) return nullptr;
    for (int i = 0; i < groups; ++i) {
        if (stop[i] - start[i] == 2) {
            NumberSpeller::amount(start[i], stop[i], words);
        } else {
            NumberSpeller::digits(start[i], stop[i], words);
        }
    }
    emit(words);
    st.afterNumber = true;
    return q;
}

const char* TextNormalizer::phone(const char* p) {
    // Digit groups joined by blanks or hyphens, read digit by digit: 5123 4567, 5123-4567.
    const char* q = p;
    for (;;) {
        while (isDigit(at(q))) ++q;
        const int c = at(q);
        if (!(isBlank(c) || c == '-') || !isDigit(at(q + 1))) break;
        ++q;
    }
    if (starved) return q;
    NumberSpeller::digits(p, q, words);
    emit(words);
    st.afterNumber = true;
    return q;
}

const char* TextNormalizer::ordinal(const char* dot, const Value& v) {
    // "12. mail": a number, its dot, a blank and a lower-case word.  In a
    // range of ordinals ("1.-3. mail", "24.-26.06.") the first takes the
    // case of the word after the last.
    const char* nounDot = dot;
    const int c = at(dot + 1);
    const bool range = (c == '-' || c == 0xA2) && isDigit(at(dot + 2));
    if (range) {
        nounDot = dot + 2;
        while (isDigit(at(nounDot))) ++nounDot;
        if (at(nounDot) != '.') return nullptr;
    }
    const char* w = skipBlanks(nounDot + 1, false);
    const bool noun = w > nounDot + 1 && isLower(at(w));
    if (starved || (!noun && !range)) return nullptr;
    NumberSpeller::Case k = NumberSpeller::Nom;
    bool plural = false;
    if (noun && !nounCase(w, false, false, false, k, plural)) {
        if (starved) return nullptr;
        k = NumberSpeller::Nom;
    }
    uint64_t n = 0;
    if (!integer(v, n) || n == 0) return nullptr;
    NumberSpeller::ordinal(n, k, plural, words);
    if (!range) return dot + 1;
    words += " kuni";
    return dot + 2;
}

const char* TextNormalizer::dateOrTime(const char* p) {
    // An ISO date, 2031-03-09, is a date like 09.03.2031, not two ranges.
    if (isDigit(at(p + 1)) && isDigit(at(p + 2)) && isDigit(at(p + 3)) && at(p + 4) == '-' && isDigit(at(p + 5)) &&
        isDigit(at(p + 6)) && at(p + 7) == '-' && isDigit(at(p + 8)) && isDigit(at(p + 9))) {
        const int next = at(p + 10);
        if (starved) return p + 10;
        const int month = twoDigits(p + 5, p + 7);
        const int day = twoDigits(p + 8, p + 10);
        if (!isDigit(next) && !(next == '-' && isDigit(at(p + 11))) && month >= 1 && month <= 12 && day >= 1 &&
            day <= 31) {
            NumberSpeller::ordinal(static_cast<uint64_t>(day), words);
            words += ' ';
            words += NormTable::month(month);
            NumberSpeller::cardinal(static_cast<uint64_t>(twoDigits(p, p + 4)), words);
            return p + 10;
        }
    }
    if (starved) return p + 1;
    // The digit groups and separators of the scanner's number, up to four groups.
    const char* g[4];
    const char* ge[4];
    int sep[4] = {0, 0, 0, 0};
    int n = 0;
    const char* q = p;
    for (;;) {
        g[n] = q;
        while (isDigit(at(q))) ++q;
        ge[n] = q;
        ++n;
        const int c = at(q);
        if (n == 4 || (c != '.' && c != ':') || !isDigit(at(q + 1))) break;
        sep[n] = c;
        ++q;
    }
    if (starved) return q;
    const int next = at(q);
    // A longer chain is neither (1.2.3.4.5).
    if ((next == '.' || next == ':') && isDigit(at(q + 1))) return nullptr;
    auto len = [&](int i) { return static_cast<int>(ge[i] - g[i]); };
    auto val = [&](int i) { return twoDigits(g[i], ge[i]); };

    // Day and month, with or without the year: 12.05.2014, 12.05.14, 12.05.
    const bool dayMonth = n >= 2 && sep[1] == '.' && len(0) <= 2 && len(1) <= 2 && val(0) >= 1 && val(0) <= 31 &&
                          val(1) >= 1 && val(1) <= 12;
    if (dayMonth && n == 3 && sep[2] == '.' && (len(2) == 4 || len(2) == 2)) {
        NumberSpeller::ordinal(static_cast<uint64_t>(val(0)), words);
        words += ' ';
        words += NormTable::month(val(1));
        NumberSpeller::cardinal(static_cast<uint64_t>(val(2)), words);
        return q;
    }
    if (dayMonth && n == 2 && next == '.') {
        NumberSpeller::ordinal(static_cast<uint64_t>(val(0)), words);
        words += ' ';
        words += NormTable::month(val(1));
        // The date's dot goes with it before a lower-case word; otherwise it
        // is the end of the sentence.
        const char* w = skipBlanks(q + 1, false);
        const int c = at(w);
        if (starved) return q;
        return (w > q + 1 && isLower(c)) ? q + 1 : q;
    }
    // Clock times: 10:30, 9:05, 18:00, 10:30:15; after "kell" also 10.30.
    const bool clockSep = sep[1] == ':' || (sep[1] == '.' && kellBefore && n == 2);
    if (n >= 2 && clockSep && len(0) <= 2 && val(0) <= 24) {
        for (int i = 1; i < n; ++i)
            if (len(i) != 2 || val(i) > 59 || sep[i] != sep[1]) return nullptr;
        NumberSpeller::cardinal(static_cast<uint64_t>(val(0)), words);
        if (n == 2 && val(1) == 0) return q;  // whole hours: 18:00 "kaheksateist"
        for (int i = 1; i < n; ++i) {
            if (val(i) < 10) words += " null";
            if (val(i) != 0 || i + 1 < n) NumberSpeller::cardinal(static_cast<uint64_t>(val(i) % 100), words);
        }
        return q;
    }
    return nullptr;
}
