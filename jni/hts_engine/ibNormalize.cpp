#include "ibNormalize.h"

#include <algorithm>
#include <cstring>

ibNormalize::ibNormalize(InBuffer& in) : inner(in) {}

void ibNormalize::keepSpans() {
    norm.setSpans(&spans);
    inner.keepSpans();
}

Span ibNormalize::span(size_t b, size_t e) {
    const Span s = spans.span(b, e);
    return inner.span(s.begin, s.end);
}

void ibNormalize::openBufferReader() {
    inner.openBufferReader();
}

void ibNormalize::closeBufferReader() {
    inner.closeBufferReader();
}

void ibNormalize::pufferFullErrorHook() {
    inner.pufferFullErrorHook();
}

void ibNormalize::parseErrorHook(char* inbuf, char* p, char* ts) {
    inner.parseErrorHook(inbuf, p, ts);
}

void ibNormalize::sizeBuffer() {
    const int innerSize = std::max(inner.getBufferSize(), 0);
    const size_t want = 2 * static_cast<size_t>(innerSize) + BUFSIZE;
    if (work.size() < want) work.resize(want);
}

char* ibNormalize::getBuffer() {
    sizeBuffer();
    return work.data();
}

int ibNormalize::getBufferSize() {
    sizeBuffer();
    return static_cast<int>(work.size());
}

int ibNormalize::readBuffer(char*& buff, int ruum) {
    if (ruum <= 0) return 0;
    if (restart) spans.clear();
    restart = false;
    while (readyPos == ready.size()) {
        ready.clear();
        readyPos = 0;
        if (innerDone) {
            innerDone = false;
            norm.reset();
            // The scanner still asks for the spans of its last tokens.
            restart = true;
            return 0;
        }
        char* from = inner.getBuffer();
        int size = inner.getBufferSize();
        if (from == nullptr || size <= 0) {
            if (scratch.empty()) scratch.resize(BUFSIZE);
            from = scratch.data();
            size = static_cast<int>(scratch.size());
        }
        const int n = inner.readBuffer(from, size);
        if (n <= 0) {
            norm.normalize(raw.data(), raw.data() + raw.size(), true, ready);
            raw.clear();
            innerDone = true;
            continue;
        }
        raw.append(from, static_cast<size_t>(n));
        size_t used = norm.normalize(raw.data(), raw.data() + raw.size(), false, ready);
        // An item this long is no number or abbreviation that more text could
        // change much (a digit string is read digit by digit anyway).
        if (used == 0 && raw.size() > HOLD_MAX) used = norm.normalize(raw.data(), raw.data() + raw.size(), true, ready);
        raw.erase(0, used);
    }
    const size_t n = std::min(static_cast<size_t>(ruum), ready.size() - readyPos);
    std::memcpy(buff, ready.data() + readyPos, n);
    readyPos += n;
    return static_cast<int>(n);
}
