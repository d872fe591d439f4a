/*
 * Pulls blocks from the inner source, marks lone capitals in them and hands the result out in
 * pieces that fit the caller's room. readBuffer refills ready through tell only when it is used
 * up, so one block may serve several calls. The other calls go to the inner source, apart from the
 * working buffer, which is this object's own.
 */
#include "ibCapitals.h"

#include <algorithm>
#include <cstring>

#include "NormTable.h"

namespace {

// Said before a capital letter read alone.
const char* const CAPITAL = "suur\n";

bool lineEnd(unsigned char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

ibCapitals::ibCapitals(InBuffer& in) : inner(in) {}

void ibCapitals::openBufferReader() {
    inner.openBufferReader();
}

void ibCapitals::closeBufferReader() {
    inner.closeBufferReader();
}

void ibCapitals::pufferFullErrorHook() {
    inner.pufferFullErrorHook();
}

void ibCapitals::parseErrorHook(char* inbuf, char* p, char* ts) {
    inner.parseErrorHook(inbuf, p, ts);
}

char* ibCapitals::getBuffer() {
    // Sizes work first, as it is empty until then.
    getBufferSize();
    return work.data();
}

int ibCapitals::getBufferSize() {
    const size_t want = static_cast<size_t>(std::max(inner.getBufferSize(), static_cast<int>(BUFSIZE)));
    if (work.size() < want) work.resize(want);
    return static_cast<int>(work.size());
}

void ibCapitals::tell(const char* b, const char* e, bool final) {
    std::string text = held;
    held.clear();
    text.append(b, e);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (lineEnd(last) && (NormTable::letterClass(c) & NormTable::Upper)) {
            if (i + 1 == text.size() && !final) {
                // last stays as it was, so the letter is tested as at a line start again when its
                // next byte is here.
                held = text.substr(i);
                return;
            }
            // "A\n" becomes "suur\nA\n", while "Ab" passes unchanged.
            if (i + 1 == text.size() || lineEnd(static_cast<unsigned char>(text[i + 1]))) ready += CAPITAL;
        }
        ready += static_cast<char>(c);
        last = c;
    }
}

int ibCapitals::readBuffer(char*& buff, int ruum) {
    if (ruum <= 0) return 0;
    // A loop, since a block of just "A" is held back and leaves ready empty, and returning 0 then
    // would read as the end.
    while (readyPos == ready.size()) {
        ready.clear();
        readyPos = 0;
        if (innerDone) {
            innerDone = false;
            last = '\n';
            return 0;
        }
        if (scratch.empty()) scratch.resize(BUFSIZE);
        char* from = scratch.data();
        const int n = inner.readBuffer(from, static_cast<int>(scratch.size()));
        if (n <= 0) {
            // Lets out a capital still held; the 0 is answered once that is delivered.
            tell(nullptr, nullptr, true);
            innerDone = true;
        } else {
            tell(from, from + n, false);
        }
    }
    const size_t n = std::min(static_cast<size_t>(ruum), ready.size() - readyPos);
    std::memcpy(buff, ready.data() + readyPos, n);
    readyPos += n;
    return static_cast<int>(n);
}
