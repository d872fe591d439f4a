/*
 * Turns the digits at a position into spoken words, trying an ISO date first, then dotted dates,
 * then clock times. The dotted and clock forms share one split into digit groups, and the order of
 * the tests decides which reading wins. Words are appended to the shared context only once a form
 * has passed its checks, so a null result leaves them untouched. A starved context also ends the
 * call with a non-null position, so that flag has to be looked at before the result is used.
 */
#include "DateTimeReader.h"

#include "NormTable.h"
#include "NumberSpeller.h"

const char* DateTimeReader::read(const char* p) {
    // An ISO date, 2031-03-09, is a date like 09.03.2031, not two ranges.
    if (NormContext::isDigit(cx.at(p + 1)) && NormContext::isDigit(cx.at(p + 2)) &&
        NormContext::isDigit(cx.at(p + 3)) && cx.at(p + 4) == '-' && NormContext::isDigit(cx.at(p + 5)) &&
        NormContext::isDigit(cx.at(p + 6)) && cx.at(p + 7) == '-' && NormContext::isDigit(cx.at(p + 8)) &&
        NormContext::isDigit(cx.at(p + 9))) {
        const int next = cx.at(p + 10);
        if (cx.starved) return p + 10;
        const int month = NormContext::twoDigits(p + 5, p + 7);
        const int day = NormContext::twoDigits(p + 8, p + 10);
        // A further digit or "-digit" means a longer chain: 2031-03-09-1 is not read as a date
        // here.
        if (!NormContext::isDigit(next) && !(next == '-' && NormContext::isDigit(cx.at(p + 11))) && month >= 1 &&
            month <= 12 && day >= 1 && day <= 31) {
            NumberSpeller::ordinal(static_cast<uint64_t>(day), cx.words);
            cx.words += ' ';
            cx.words += NormTable::month(month);
            NumberSpeller::cardinal(static_cast<uint64_t>(NormContext::twoDigits(p, p + 4)), cx.words);
            return p + 10;
        }
    }
    // Catches a lookahead that starved inside the ISO test, before its failure is taken to mean
    // another form.
    if (cx.starved) return p + 1;
    // The digit groups and separators of the scanner's number, up to four groups.
    const char* g[4];
    const char* ge[4];
    // sep[i] is the separator before group i, so sep[0] stays 0.
    int sep[4] = {0, 0, 0, 0};
    int n = 0;
    const char* q = p;
    for (;;) {
        g[n] = q;
        while (NormContext::isDigit(cx.at(q))) ++q;
        ge[n] = q;
        ++n;
        const int c = cx.at(q);
        // A separator counts only with a digit after it, so "12.05." gives two groups and leaves q
        // on the last dot.
        if (n == 4 || (c != '.' && c != ':') || !NormContext::isDigit(cx.at(q + 1))) break;
        sep[n] = c;
        ++q;
    }
    if (cx.starved) return q;
    const int next = cx.at(q);
    // A longer chain is neither (1.2.3.4.5).
    if ((next == '.' || next == ':') && NormContext::isDigit(cx.at(q + 1))) return nullptr;
    auto len = [&](int i) { return static_cast<int>(ge[i] - g[i]); };
    auto val = [&](int i) { return NormContext::twoDigits(g[i], ge[i]); };

    // Day and month, with or without the year: 12.05.2014, 12.05.14, 12.05.
    const bool dayMonth = n >= 2 && sep[1] == '.' && len(0) <= 2 && len(1) <= 2 && val(0) >= 1 && val(0) <= 31 &&
                          val(1) >= 1 && val(1) <= 12;
    if (dayMonth && n == 3 && sep[2] == '.' && (len(2) == 4 || len(2) == 2)) {
        NumberSpeller::ordinal(static_cast<uint64_t>(val(0)), cx.words);
        cx.words += ' ';
        cx.words += NormTable::month(val(1));
        NumberSpeller::cardinal(static_cast<uint64_t>(val(2)), cx.words);
        return q;
    }
    // Without the closing dot, 12.05 is not taken as a date and goes on to the clock test.
    if (dayMonth && n == 2 && next == '.') {
        NumberSpeller::ordinal(static_cast<uint64_t>(val(0)), cx.words);
        cx.words += ' ';
        cx.words += NormTable::month(val(1));
        // The date's dot goes with it before a lower-case word; otherwise it
        // is the end of the sentence.
        const char* w = cx.skipBlanks(q + 1, false);
        const int c = cx.at(w);
        if (cx.starved) return q;
        // The dot is consumed only if at least one blank separates it from the lower-case letter.
        return (w > q + 1 && NormContext::isLower(c)) ? q + 1 : q;
    }
    // Clock times: 10:30, 9:05, 18:00, 10:30:15; after "kell" also 10.30.
    const bool clockSep = sep[1] == ':' || (sep[1] == '.' && cx.kellBefore && n == 2);
    if (n >= 2 && clockSep && len(0) <= 2 && val(0) <= 24) {
        for (int i = 1; i < n; ++i)
            if (len(i) != 2 || val(i) > 59 || sep[i] != sep[1]) return nullptr;
        NumberSpeller::cardinal(static_cast<uint64_t>(val(0)), cx.words);
        if (n == 2 && val(1) == 0) return q;  // whole hours: 18:00 "kaheksateist"
        for (int i = 1; i < n; ++i) {
            // 9:05 gives 9, "null", 5; in 10:30:00 the last group gives "null" alone.
            if (val(i) < 10) cx.words += " null";
            if (val(i) != 0 || i + 1 < n) NumberSpeller::cardinal(static_cast<uint64_t>(val(i) % 100), cx.words);
        }
        return q;
    }
    return nullptr;
}
