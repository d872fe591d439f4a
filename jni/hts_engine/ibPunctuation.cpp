#include "ibPunctuation.h"

#include <algorithm>
#include <cstring>

ibPunctuation::ibPunctuation(InBuffer& in, PunctuationReader::Marks marks) : inner(in), reader(marks) {}

void ibPunctuation::openBufferReader() {
    inner.openBufferReader();
}

void ibPunctuation::closeBufferReader() {
    inner.closeBufferReader();
}

void ibPunctuation::pufferFullErrorHook() {
    inner.pufferFullErrorHook();
}

void ibPunctuation::parseErrorHook(char* inbuf, char* p, char* ts) {
    inner.parseErrorHook(inbuf, p, ts);
}

void ibPunctuation::sizeBuffer() {
    const size_t want = static_cast<size_t>(std::max(inner.getBufferSize(), static_cast<int>(BUFSIZE)));
    if (work.size() < want) work.resize(want);
}

char* ibPunctuation::getBuffer() {
    sizeBuffer();
    return work.data();
}

int ibPunctuation::getBufferSize() {
    sizeBuffer();
    return static_cast<int>(work.size());
}

int ibPunctuation::readBuffer(char*& buff, int ruum) {
    if (ruum <= 0) return 0;
    while (readyPos == ready.size()) {
        ready.clear();
        readyPos = 0;
        if (innerDone) {
            innerDone = false;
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
            reader.finish(ready);
            innerDone = true;
        } else {
            reader.read(from, from + n, ready);
        }
    }
    const size_t n = std::min(static_cast<size_t>(ruum), ready.size() - readyPos);
    std::memcpy(buff, ready.data() + readyPos, n);
    readyPos += n;
    return static_cast<int>(n);
}
