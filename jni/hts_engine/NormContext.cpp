#include "NormContext.h"

#include <cstring>

#include "NormTable.h"
#include "NumberSpeller.h"
#include "ex_ctype.h"
#include "tokenMashine.h"

namespace {

// A byte that the scanner makes part of a word or a number: two such bytes
// written side by side would merge into one token.
bool joins(unsigned char c) {
    const unsigned char k = tokenMashine::byteClass[c];
    return k == tokenMashine::L || k == tokenMashine::D;
}

}  // namespace

const char* NormContext::skipBlanks(const char* q, bool newlines) {
    for (int c = at(q); newlines ? isSpace(c) : isBlank(c); c = at(q)) ++q;
    return q;
}

const char* NormContext::skipBlanksAndMarks(const char* q) {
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

void NormContext::emit(const char* w) {
    if (*w == 0) return;
    if (joins(st.lastOut)) *out += ' ';
    *out += w;
    st.lastOut = static_cast<unsigned char>(out->back());
    st.needSpace = true;
}

void NormContext::emit(const std::string& w) {
    emit(w.c_str());
}

void NormContext::copy(const char* b, const char* e) {
    if (b >= e) return;
    if (st.needSpace && joins(static_cast<unsigned char>(*b))) *out += ' ';
    out->append(b, static_cast<size_t>(e - b));
    st.lastOut = static_cast<unsigned char>(e[-1]);
    st.needSpace = false;
}

void NormContext::sayInteger(const Value& v) {
    if (v.ie - v.ib <= 15) {
        // Group spaces are dropped: "2 500" is one number.
        char digits[16];
        size_t n = 0;
        for (const char* p = v.ib; p < v.ie; ++p)
            if (isDigit(static_cast<unsigned char>(*p))) digits[n++] = *p;
        NumberSpeller::amount(digits, digits + n, words);
    } else {
        NumberSpeller::amount(v.ib, v.ie, words);
    }
}

bool NormContext::isVowel(unsigned char c) {
    c = toLower(c);
    return std::strchr("aeiouy", c) != nullptr || c == 0xF5 || c == 0xE4 || c == 0xF6 || c == 0xFC;
}

void NormContext::respell(const char* b, const char* e, std::string& out) {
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

int NormContext::twoDigits(const char* b, const char* e) {
    int v = 0;
    for (const char* p = b; p < e; ++p) v = v * 10 + (*p - '0');
    return v;
}
