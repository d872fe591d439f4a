/*
 * Hands out a private copy of the text in one read, then 0; antud records which answer is due.
 * Without a new text the reads alternate: text, 0, text.
 */
#include "ibString.h"

#include <cstring>

ibString::ibString() : antud(true), iBuff(nullptr) {}

ibString::~ibString() {
    delete[] iBuff;
}

void ibString::setText(const std::string& inUtt) {
    setTextAND(inUtt.c_str());
}

void ibString::setTextAND(const char* inUtt) {
    if (inUtt == nullptr) inUtt = "";
    size_t n = std::strlen(inUtt);
    char* copy = new char[n + 1];
    std::memcpy(copy, inUtt, n + 1);
    // Freed only after copying, so inUtt may point into the old text, and a failed allocation
    // leaves that text intact.
    delete[] iBuff;
    iBuff = copy;
    antud = false;
}

int ibString::readBuffer(char*& buff, int ruum) {
    (void)ruum;
    if (antud || iBuff == nullptr) {
        // The answer after the text is the end of input; the one after that
        // hands the text out again.
        antud = false;
        return 0;
    }
    // Repoints the caller instead of copying; the pointer lasts until the next setTextAND.
    buff = iBuff;
    antud = true;
    return static_cast<int>(std::strlen(iBuff));
}

void ibString::setSpans(const SpanMap* first, const SpanMap* then) {
    firstMap = first;
    thenMap = then;
}

Span ibString::span(size_t b, size_t e) {
    Span s{b, e};
    if (firstMap) s = firstMap->span(s.begin, s.end);
    if (thenMap) s = thenMap->span(s.begin, s.end);
    return s;
}

char* ibString::getBuffer() {
    return iBuff;
}

int ibString::getBufferSize() {
    return iBuff == nullptr ? 0 : static_cast<int>(std::strlen(iBuff)) + 1;
}
