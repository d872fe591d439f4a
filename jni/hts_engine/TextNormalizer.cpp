#include "TextNormalizer.h"

#include <algorithm>

#include "NormTable.h"
#include "NumberSpeller.h"

TextNormalizer::TextNormalizer()
    : cases(cx),
      characters(cx, cases),
      abbreviations(cx),
      addresses(cx),
      dates(cx),
      units(cx),
      numbers(cx, cases, dates, units) {
    cx.lexicon = &Lexicon::builtIn();
}

void TextNormalizer::setLexicon(const Lexicon* lex) {
    cx.lexicon = lex ? lex : &Lexicon::builtIn();
}

void TextNormalizer::reset() {
    cx.st = NormContext::State();
}

size_t TextNormalizer::normalize(const char* b, const char* e, bool isFinal, std::string& o) {
    cx.end = e;
    cx.final = isFinal;
    cx.out = &o;
    const char* p = b;
    while (p < e) {
        const NormContext::State saved = cx.st;
        const size_t mark = o.size();
        cx.starved = false;
        const char* q = item(p);
        if (cx.starved) {
            // The item may go on in the next piece of text: read it then, whole.
            o.resize(mark);
            cx.st = saved;
            break;
        }
        cx.st.lastIn = static_cast<unsigned char>(q[-1]);
        if (spans) feedSpans(saved.lastIn, p, q, o, mark);
        p = q;
    }
    cx.out = nullptr;
    return static_cast<size_t>(p - b);
}

void TextNormalizer::feedSpans(unsigned char before, const char* p, const char* q, const std::string& o,
                               size_t mark) {
    // Each item's reading comes from the item, a copied one byte for byte;
    // letters and digits written together, or joined by a hyphen
    // ("A5-formaat"), are one item for the spans.
    const size_t in = static_cast<size_t>(q - p);
    const size_t written = o.size() - mark;
    const auto alnum = [](int c) { return NormContext::isLetter(c) || NormContext::isDigit(c); };
    if ((alnum(before) || before == '-') && alnum(static_cast<unsigned char>(*p)))
        spans->join(written, in);
    else
        spans->next(written, in, o.compare(mark, std::string::npos, p, in) == 0);
}

const char* TextNormalizer::item(const char* p) {
    const int c = static_cast<unsigned char>(*p);
    // A character alone on its line (a screen reader moving letter by letter) is named.
    if ((cx.st.lastIn == 0 || cx.st.lastIn == '\n' || cx.st.lastIn == '\r') && (c == ' ' || !NormContext::isSpace(c))) {
        const int next = cx.at(p + 1);
        if (cx.starved) return p + 1;
        // A line of white space inside a longer text is silent: only a text
        // that is one space (a request, a line of the driver) names it.
        bool named = c != ' ';
        if (!named && cx.st.lastIn == 0) {
            const int n2 = next == -1 ? -1 : cx.at(p + 2);
            named = next == -1 || (next == '\n' && n2 == -1) ||
                    (next == '\r' && (n2 == -1 || (n2 == '\n' && cx.at(p + 3) == -1)));
            if (cx.starved) return p + 1;
        }
        if ((next == -1 || next == '\n' || next == '\r') && named) {
            characters.lone(static_cast<unsigned char>(c));
            return p + 1;
        }
    }
    if (NormContext::isSpace(c)) {
        // A run of white space ends after a line end, so that a line of one character is seen from its start.
        const char* q = p + 1;
        if (c != '\n' && c != '\r')
            while (q < cx.end && NormContext::isSpace(static_cast<unsigned char>(*q))) {
                const int d = static_cast<unsigned char>(*q++);
                if (d == '\n' || d == '\r') break;
            }
        cx.copy(p, q);
        return q;
    }
    const bool wasNumber = cx.st.afterNumber;
    cx.kellBefore = cx.st.afterKell;
    cx.phoneBefore = cx.st.afterPhone;
    cx.st.afterNumber = false;
    cx.st.afterKell = false;
    cx.streetBefore = cx.st.afterStreet;
    cx.versionBefore = cx.st.afterVersion;
    cx.nameBefore = cx.st.afterName;
    cx.capsBefore = cx.st.afterCaps;
    cx.st.afterStreet = cx.st.afterVersion = cx.st.afterName = cx.st.afterCaps = false;
    // "tel: 5123 4567": the colon keeps the number a phone number.
    cx.st.afterPhone = cx.phoneBefore && c == ':';
    // A digit or letter right after one was cut from its item because the
    // item was too long to wait for (ibNormalize::HOLD_MAX): it goes on as
    // it began, digit by digit or as a plain word.
    if (NormContext::isDigit(c) && NormContext::isDigit(cx.st.lastIn)) {
        const char* q = p;
        while (q < cx.end && NormContext::isDigit(static_cast<unsigned char>(*q))) ++q;
        cx.words.clear();
        NumberSpeller::digits(p, q, cx.words);
        cx.emit(cx.words);
        return q;
    }
    if (NormContext::isLetter(c) && NormContext::isLetter(cx.st.lastIn)) {
        const char* q = p;
        while (q < cx.end && NormContext::isLetter(static_cast<unsigned char>(*q))) ++q;
        cx.copy(p, q);
        return q;
    }
    if (NormContext::isDigit(c)) return numbers.read(p, nullptr);
    if (NormContext::isLetter(c)) return word(p);
    if (c == '#') return mark(p);
    if (c == '-' || c == '+') {
        cx.st.afterNumber = wasNumber;
        return sign(p);
    }
    // An en dash (0xA2 in Latin-9) between a time or date and a number.
    if (c == 0xA2 && wasNumber && NormContext::isDigit(cx.st.lastIn) && NormContext::isDigit(cx.at(p + 1))) {
        cx.emit("kuni");
        return p + 1;
    }
    // A currency sign before the amount: $5, \2435.
    if (NormContext::isDigit(cx.at(p + 1))) {
        if (const NormEntry* en = units.before(p)) {
            cx.unitBefore = en;
            const char* r = numbers.read(p + 1, nullptr);
            cx.unitBefore = nullptr;
            return r;
        }
    }
    if (const char* s = cx.lexicon->symbol(static_cast<unsigned char>(c))) {
        cx.emit(s);
        return p + 1;
    }
    // Everything else is the scanner's business; a run of it is copied at once.
    const char* q = p + 1;
    while (q < cx.end) {
        const int d = static_cast<unsigned char>(*q);
        if (NormContext::isSpace(d) || NormContext::isDigit(d) || NormContext::isLetter(d) || d == '#' || d == '-' ||
            d == '+' || cx.lexicon->symbol(static_cast<unsigned char>(d)))
            break;
        ++q;
    }
    cx.copy(p, q);
    return q;
}

const char* TextNormalizer::mark(const char* p) {
    // Exactly the scanner's marks: "#M#", 1 to 25 bytes other than "#", "#".
    const int m = cx.at(p + 1);
    if (m == 'M' && cx.at(p + 2) == '#') {
        const char* q = p + 3;
        int n = 0;
        int c = cx.at(q);
        while (c != -1 && c != '#' && n <= 25) {
            ++q;
            ++n;
            c = cx.at(q);
        }
        if (cx.starved) return p + 1;
        if (c == '#' && n >= 1 && n <= 25) {
            cx.copy(p, q + 1);
            return q + 1;
        }
        // The "M" of a mark that is none stays as it is written, no letter
        // to name.
        cx.copy(p, p + 2);
        // An identifier too long for a mark is text; readings shorter than
        // their digits (1 000 000) must not shrink it into a mark.  The
        // scanner gives the same tokens with the space.
        if (n > 25) *cx.out += ' ';
        return p + 2;
    }
    if (cx.starved) return p + 1;
    cx.copy(p, m == 'M' ? p + 2 : p + 1);
    return m == 'M' ? p + 2 : p + 1;
}

const char* TextNormalizer::sign(const char* p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const unsigned char before = cx.st.lastIn;
    const bool opens = before == 0 || NormContext::isSpace(before) || before == '(' || before == '[';
    if (NormContext::isDigit(cx.at(p + 1)) && opens) {
        cx.st.afterNumber = false;
        return numbers.read(p + 1, c == '-' ? "miinus" : "pluss");
    }
    if (c == '+') {
        cx.st.afterNumber = false;
        cx.emit("pluss");
        return p + 1;
    }
    // "10:30-12:00": a range between a time or date and a number.
    if (cx.st.afterNumber && NormContext::isDigit(before) && NormContext::isDigit(cx.at(p + 1))) {
        cx.st.afterNumber = false;
        cx.emit("kuni");
        return p + 1;
    }
    // "5 - 3": a spaced minus between numbers.
    if (cx.st.afterNumber && NormContext::isBlank(before) && NormContext::isBlank(cx.at(p + 1))) {
        const char* q = cx.skipBlanks(p + 1, false);
        if (NormContext::isDigit(cx.at(q))) {
            cx.st.afterNumber = false;
            cx.emit("miinus");
            return p + 1;
        }
    }
    cx.st.afterNumber = false;
    cx.copy(p, p + 1);
    return p + 1;
}

const char* TextNormalizer::word(const char* p) {
    const char* q = p;
    bool plain = true;
    for (int c = cx.at(q); NormContext::isLetter(c); c = cx.at(q)) {
        if (NormTable::letterClass(static_cast<unsigned char>(c)) & NormTable::Foreign) plain = false;
        ++q;
    }
    if (cx.starved) return q;

    const int next = cx.at(q);
    const int after = next == -1 ? -1 : cx.at(q + 1);
    if ((next == '.' || next == '@' || next == ':' || next == '/' || next == '-' || next == '_') &&
        (NormContext::isAsciiAlnum(after) || (next == ':' && after == '/'))) {
        if (const char* a = addresses.read(p)) return a;
        if (cx.starved) return q;
    }

    // A single letter before a hyphen and a word is its letter name: e-arve "ee arve", x-telg; before an ending
    // it takes the ending (X-i "iksi", as an acronym does).
    if (q - p == 1 && next == '-' && NormContext::isLower(after)) {
        const char* e = q + 1;
        while (NormContext::isLower(cx.at(e))) ++e;
        if (cx.starved) return q;
        if (!NormTable::isAcronymEnding(q + 1, static_cast<size_t>(e - q - 1))) {
            characters.spell(p, q);
            return q + 1;
        }
    }

    if (const char* r = abbreviations.name(p, q)) return r;
    if (cx.starved) return q;

    if (const char* r = abbreviations.abbreviation(p, q)) return r;
    if (cx.starved) return q;

    // Most words show at their second letter that they are no capitals.
    bool caps = true;
    for (const char* r = p; caps && r < q; ++r) caps = NormContext::isUpper(static_cast<unsigned char>(*r));
    if (caps) {
        if (const char* r = characters.capitals(p, q)) return r;
        if (cx.starved) return q;
    } else if ((q - p == 1 && NormContext::isDigit(cx.st.lastIn)) ||
               (NormContext::isDigit(next) &&
                std::none_of(p, q, [](char ch) { return NormContext::isVowel(static_cast<unsigned char>(ch)); }))) {
        // Letters glued to digits: Kase 4a, mp4.
        characters.spell(p, q);
        return q;
    }
    if (cx.starved) return q;

    if (plain) {
        cx.copy(p, q);
    } else {
        cx.words.clear();
        NormContext::respell(p, q, cx.words);
        cx.copy(cx.words.data(), cx.words.data() + cx.words.size());
    }
    const unsigned clue = NormTable::clue(p, static_cast<size_t>(q - p));
    cx.st.afterKell = clue & NormTable::Kell;
    cx.st.afterPhone = clue & NormTable::Phone;
    cx.st.afterVersion = clue & NormTable::Version;
    cx.st.afterStreet = (clue & NormTable::Street) && (!(clue & NormTable::NameOnly) || cx.nameBefore);
    cx.st.afterName = q - p >= 2 && NormContext::isUpper(static_cast<unsigned char>(*p)) && !caps;
    cx.st.afterCaps = caps && q - p >= 2;
    return q;
}
