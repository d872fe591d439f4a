/*
 * Recognises a web or mail address at a position in the text and emits its reading piece by piece.
 * The first half only looks: it finds the run of address characters, trims it and tests it for a
 * prefix, an @ or a known domain ending, so a null return leaves nothing emitted. The second half
 * walks the accepted range once and sends digits, runs of letters and marks to the shared context
 * in text order.
 */
#include "AddressReader.h"

#include <cstring>

#include "NormTable.h"
#include "NumberSpeller.h"

const char* AddressReader::read(const char* p) {
    const char* q = p;
    for (int c = cx.at(q);
         NormContext::isAsciiAlnum(c) || (c != -1 && NormTable::addressMark(static_cast<unsigned char>(c)));
         c = cx.at(q))
        ++q;
    if (cx.starved) return nullptr;
    // A final ".", "/" or ":" belongs to the sentence, not to the address.
    while (q > p && !NormContext::isAsciiAlnum(static_cast<unsigned char>(q[-1]))) --q;

    size_t n = static_cast<size_t>(q - p);
    // The length test keeps the comparison inside the trimmed range. Only the text is folded, so s
    // must be given in lower case.
    auto startsWith = [&](const char* s) {
        const size_t k = std::strlen(s);
        if (n < k) return false;
        for (size_t i = 0; i < k; ++i)
            if (NormContext::toLower(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(s[i]))
                return false;
        return true;
    };
    bool is = startsWith("www.") || startsWith("http://") || startsWith("https://");
    if (!is) {
        // Only a web address has a query ("?", "=", "&"); elsewhere they end it.
        for (const char* r = p; r < q; ++r)
            if (*r == '?' || *r == '=' || *r == '&') {
                // In neti.ee?id=7 the range shrinks to neti.ee, and the returned end leaves the
                // "?" to the caller.
                q = r;
                break;
            }
        while (q > p && !NormContext::isAsciiAlnum(static_cast<unsigned char>(q[-1]))) --q;
        n = static_cast<size_t>(q - p);
        // mari@neti.ee, or a host name ending in a known domain: neti.ee/uudised.
        const char* atSign = static_cast<const char*>(std::memchr(p, '@', n));
        const char* host = atSign ? atSign + 1 : p;
        const char* hostEnd = host;
        while (hostEnd < q &&
               (NormContext::isAsciiAlnum(static_cast<unsigned char>(*hostEnd)) || *hostEnd == '.' || *hostEnd == '-'))
            ++hostEnd;
        // The last dot of the host decides: in uudised.neti.ee/a the host stops at the slash and
        // the ending tested is ee.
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
        if (NormContext::isDigit(c)) {
            const char* s = r;
            while (s < q && NormContext::isDigit(static_cast<unsigned char>(*s))) ++s;
            cx.words.clear();
            NumberSpeller::digits(r, s, cx.words);
            cx.emit(cx.words);
            r = s;
        } else if (NormContext::isAsciiAlnum(c)) {
            const char* s = r;
            // The call that advances s stands left of the ||, so it runs for every letter;
            // swapped, the loop would hang on a letter after the first vowel.
            bool vowel = false;
            while (s < q && NormContext::isAsciiAlnum(static_cast<unsigned char>(*s)) &&
                   !NormContext::isDigit(static_cast<unsigned char>(*s)))
                vowel = NormContext::isVowel(static_cast<unsigned char>(*s++)) || vowel;
            if (vowel) {
                // A word in the Estonian spelling; never an abbreviation
                // (info@tel.ee is no telephone).
                cx.words.clear();
                NormContext::respell(r, s, cx.words);
                cx.emit(cx.words);
            } else {
                // No vowel: spelt out letter by letter (www, ftp).
                for (const char* t = r; t < s; ++t)
                    cx.emit(NormTable::addressLetterName(NormContext::toLower(static_cast<unsigned char>(*t))));
            }
            r = s;
        } else {
            // The first scan admitted only alphanumerics and characters with a mark name, so the
            // name is not null here.
            cx.emit(NormTable::addressMark(c));
            ++r;
        }
    }
    return q;
}
