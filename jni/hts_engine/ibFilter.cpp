/*
 * Pulls blocks from the inner source through the derived class's filter into ready, then delivers
 * that text in pieces that fit the caller's buffer. A block that filter holds back entirely makes
 * the loop read on, so with room to write, 0 means the text has ended.
 */
#include "ibFilter.h"

#include <algorithm>
#include <cstring>

ibFilter::ibFilter(InBuffer& in) : inner(in) {}

void ibFilter::openBufferReader() {
    inner.openBufferReader();
}

void ibFilter::closeBufferReader() {
    inner.closeBufferReader();
}

void ibFilter::pufferFullErrorHook() {
    inner.pufferFullErrorHook();
}

void ibFilter::parseErrorHook(char* inbuf, char* p, char* ts) {
    inner.parseErrorHook(inbuf, p, ts);
}

char* ibFilter::getBuffer() {
    getBufferSize();
    return work.data();
}

size_t ibFilter::workSize(int innerSize) const {
    return static_cast<size_t>(std::max(innerSize, static_cast<int>(BUFSIZE)));
}

int ibFilter::getBufferSize() {
    const size_t want = workSize(inner.getBufferSize());
    // Only grows; growth may move the storage, leaving pointers from an earlier getBuffer stale.
    if (work.size() < want) work.resize(want);
    return static_cast<int>(work.size());
}

void ibFilter::keepSpans() {
    keep = true;
    onKeepSpans();
    inner.keepSpans();
}

Span ibFilter::span(size_t b, size_t e) {
    const Span s = spans.span(b, e);
    return inner.span(s.begin, s.end);
}

int ibFilter::readBuffer(char*& buff, int ruum) {
    if (ruum <= 0) return 0;
    if (restart) spans.clear();
    restart = false;
    while (readyPos == ready.size()) {
        ready.clear();
        readyPos = 0;
        if (innerDone) {
            innerDone = false;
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
        // from goes by reference and may come back pointing at the inner source's own storage, as
        // with ibString, so filter must read from it, not scratch.
        const int n = inner.readBuffer(from, size);
        innerDone = n <= 0;
        if (innerDone)
            filter(nullptr, nullptr, true, ready);
        else
            filter(from, from + n, false, ready);
    }
    // With ruum 100 and 250 bytes ready, three calls deliver 100, 100 and 50.
    const size_t n = std::min(static_cast<size_t>(ruum), ready.size() - readyPos);
    std::memcpy(buff, ready.data() + readyPos, n);
    readyPos += n;
    return static_cast<int>(n);
}
