#include "AbbreviationReader.h"

#include <cstring>

#include "NormTable.h"

const char* AbbreviationReader::abbreviation(const char* p, const char* q) {
    if (q - p > 4) return nullptr;
    size_t len = 0;
    const NormEntry* en = cx.lexicon->findAbbrev(p, cx.end, cx.final, cx.starved, len);
    if (!en || cx.starved) return nullptr;
    cx.emit(en->one);
    const unsigned clue = NormTable::clue(en->one, std::strlen(en->one));
    cx.st.afterPhone = clue & NormTable::Phone;
    cx.st.afterKell = clue & NormTable::Kell;
    cx.st.afterStreet = clue & NormTable::Street;
    const char* r = p + len;
    if (cx.at(r) != '.') return r;
    // Its own dot ends the sentence at the end of the text, and before a
    // capitalised word unless the abbreviation names what follows (dr. Tamm,
    // nr. 5): "oli u. Siis", "jne. #M#x# Siis".
    const char* s = cx.skipBlanksAndMarks(r + 1);
    const int c = cx.at(s);
    if (cx.starved) return r;
    const bool keep = c == -1 || (NormContext::isUpper(c) && !(en->flags & NormTable::Title));
    return keep ? r : r + 1;
}

const char* AbbreviationReader::name(const char* p, const char* q) {
    const size_t n = static_cast<size_t>(q - p);
    if (n < 2 || !cx.lexicon->mayStartName(p)) return nullptr;
    if (const Lexicon::Name* name = cx.lexicon->name(p, n)) {
        // An ending after an apostrophe or a hyphen: Google'i, Spotify-s.
        const int c = cx.at(q);
        if ((c == '\'' || c == '-') && NormContext::isLower(cx.at(q + 1))) {
            const char* e = q + 1;
            while (NormContext::isLower(cx.at(e))) ++e;
            const int after = cx.at(e);
            if (cx.starved) return q;
            if (!NormContext::isLetter(after) && !NormContext::isDigit(after) &&
                NormTable::isAcronymEnding(q + 1, static_cast<size_t>(e - q - 1))) {
                sayName(*name, q + 1, e);
                return e;
            }
        }
        if (cx.starved) return q;
        sayName(*name, q, q);
        return q;
    }
    // An ending written straight on: Facebookis, WhatsAppi.
    for (size_t k = 1; k <= 4 && k + 2 <= n && NormContext::isLower(static_cast<unsigned char>(p[n - k])); ++k) {
        const Lexicon::Name* name = cx.lexicon->name(p, n - k);
        if (name && NormTable::isAcronymEnding(p + n - k, k)) {
            sayName(*name, p + n - k, q);
            return q;
        }
    }
    return nullptr;
}

void AbbreviationReader::sayName(const Lexicon::Name& name, const char* b, const char* e) {
    // The ending goes on the genitive stem, whose "i" it repeats: Google'ist "guuglist".
    cx.words.clear();
    if (b == e || !name.genitive) {
        cx.words = name.reading;
    } else {
        cx.words = name.genitive;
        if (*b == 'i') ++b;
    }
    cx.words.append(b, e);
    cx.emit(cx.words);
    cx.st.afterName = NormContext::isUpper(static_cast<unsigned char>(*name.reading));
}
