#include "ibCapitals.h"

#include "NormTable.h"

namespace {

// Said before a capital letter read alone.
const char* const CAPITAL = "suur\n";

bool lineEnd(unsigned char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

void ibCapitals::filter(const char* b, const char* e, bool final, std::string& out) {
    std::string text;
    text.swap(held);
    text.append(b, e);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (lineEnd(last) && (NormTable::letterClass(c) & NormTable::Upper)) {
            if (i + 1 == text.size() && !final) {
                held = text.substr(i);
                return;
            }
            if (i + 1 == text.size() || lineEnd(static_cast<unsigned char>(text[i + 1]))) out += CAPITAL;
        }
        out += static_cast<char>(c);
        last = c;
    }
    if (final) last = '\n';
}
