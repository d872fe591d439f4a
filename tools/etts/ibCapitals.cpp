/*
 * Copies text to out byte by byte and puts the word before a capital with a line end on both
 * sides, carrying the undecided letter in held and the preceding byte in last from one call to the
 * next.
 */
#include "ibCapitals.h"

#include <cstring>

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
            if (i + 1 == text.size() || lineEnd(static_cast<unsigned char>(text[i + 1]))) {
                // "suur" is read from the letter it tells.
                out += CAPITAL;
                out += static_cast<char>(c);
                // Six bytes out, the five of "suur\n" and the letter, answer to one byte in.
                if (keeping()) spans.next(std::strlen(CAPITAL) + 1, 1, false);
                last = c;
                continue;
            }
        }
        out += static_cast<char>(c);
        if (keeping()) spans.next(1, 1, true);
        last = c;
    }
    // The next text begins as at a line start.
    if (final) last = '\n';
}
