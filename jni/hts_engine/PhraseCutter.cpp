#include "PhraseCutter.h"

#include <algorithm>
#include <cstring>

namespace {

const unsigned char kPause = 1, kWordStart = 2;

// The integer after the first `mark` at or after s; -1 without one.
long fieldAfter(const char* s, char mark) {
    s = std::strchr(s, mark);
    if (!s) return -1;
    ++s;
    bool negative = *s == '-';
    if (negative) ++s;
    if (*s < '0' || *s > '9') return -1;
    long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) v = v * 10 + (*s - '0');
    return negative ? -v : v;
}

}  // namespace

bool PhraseCutter::isPause(const char* line) {
    // p1^p2-p3+p4...: the phoneme itself sits between the first "-" and the
    // "+" after it; phone names hold neither.
    const char* minus = std::strchr(line, '-');
    return minus && std::strncmp(minus + 1, "pau+", 4) == 0;
}

bool PhraseCutter::startsWord(const char* line) {
    // p6 (phonemes before this one in its syllable) follows the first "@",
    // b4 (syllables before this one in its word) the "@" of the /B: part.
    const char* b = std::strstr(line, "/B:");
    return fieldAfter(line, '@') == 0 && b && fieldAfter(b, '@') == 0;
}

void PhraseCutter::cut(char* const* lines, size_t n, std::vector<Piece>& pieces) const {
    pieces.clear();
    if (n == 0) return;
    kinds.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (isPause(lines[i])) kinds[i] |= kPause;
        if (startsWord(lines[i])) kinds[i] |= kWordStart;
    }
    // Cuts leave a stretch after them, so the last piece is not a scrap
    // whose parameters the engine would shape on too little.
    const size_t lastCut = n > rule.minRest ? n - rule.minRest : 0;
    Cut begin{0, false};
    bool first = true;
    while (true) {
        const size_t at = begin.label;
        Cut end{n, false};
        bool found = false;
        if (first) {
            // The first pause after a few words, short, so its audio comes
            // soon; where allowed and no pause is near, the first word start
            // after them.
            size_t words = 0, wordCut = 0;
            const size_t firstLast = n > rule.firstRest ? n - rule.firstRest : 0;
            const size_t hi = std::min({n - 1, at + rule.maxLines, firstLast});
            for (size_t i = 1; i <= hi && !found; ++i) {
                if (wordCut && i > rule.firstPauseWithin) {
                    end = Cut{wordCut, false};
                    found = true;
                } else if ((kinds[i] & kPause) && words >= rule.firstWords) {
                    end = Cut{i, true};
                    found = true;
                } else if ((kinds[i] & (kPause | kWordStart)) == kWordStart) {
                    if (words >= rule.firstWords && !wordCut && rule.firstPauseWithin > 0) wordCut = i;
                    ++words;
                }
            }
            if (!found && wordCut) {
                end = Cut{wordCut, false};
                found = true;
            }
            first = false;
        }
        if (!found && n - at > rule.maxLines) {
            // As long as the bound allows, ending at the latest pause, else at
            // the latest word start; a word longer than the bound stays whole.
            const size_t lo = at + std::max<size_t>(rule.minLines, 1);
            const size_t hi = std::min(at + rule.maxLines, lastCut);
            size_t pause = 0, word = 0;
            for (size_t i = lo; i <= hi && i < n; ++i) {
                if (kinds[i] & kPause) pause = i;
                if (kinds[i] & kWordStart) word = i;
            }
            if (pause > at) {
                end = Cut{pause, true};
            } else if (word > at) {
                end = Cut{word, false};
            } else {
                for (size_t i = std::max(lo, hi + 1); i <= lastCut && i < n && end.label == n; ++i)
                    if (kinds[i] & kWordStart) end = Cut{i, (kinds[i] & kPause) != 0};
            }
        }
        Piece p;
        p.begin = begin;
        p.end = end;
        // The engine's time on a call, which a stop may have to wait for,
        // grows with its lines; the context gives way first.
        const size_t own = end.label + (end.half ? 1 : 0);
        const size_t lines = own - begin.label;
        const size_t context =
            std::min(rule.context, lines < rule.maxCallLines ? (rule.maxCallLines - lines) / 2 : size_t{0});
        p.from = begin.label > context ? begin.label - context : 0;
        const size_t after = pieces.empty() ? std::min(context, own * rule.firstContextShare / 100) : context;
        p.to = std::min(n, own + after);
        const size_t callLines = p.to - p.from;
        const size_t pitch = std::min(pieces.empty() ? rule.firstPitchContext : rule.pitchContext,
                                      callLines < rule.maxPitchLines ? (rule.maxPitchLines - callLines) / 2 : 0);
        p.pitchFrom = p.from > pitch ? p.from - pitch : 0;
        p.pitchTo = n - p.to > pitch ? p.to + pitch : n;
        pieces.push_back(p);
        if (end.label >= n) break;
        begin = end;
    }
}

PhraseCutter::Window PhraseCutter::window(HTS_Engine& engine, const Piece& p) {
    const size_t nstate = HTS_Engine_get_nstate(&engine);
    const size_t states = HTS_Engine_get_total_state(&engine);
    auto frames = [&](size_t line) {
        size_t f = 0;
        for (size_t s = (line - p.from) * nstate; s < (line - p.from + 1) * nstate && s < states; ++s)
            f += HTS_Engine_get_state_duration(&engine, s);
        return f;
    };
    auto at = [&](const Cut& c) {
        size_t f = 0;
        for (size_t line = p.from; line < c.label && line < p.to; ++line) f += frames(line);
        if (c.half && c.label < p.to) f += frames(c.label) / 2;
        return f;
    };
    const size_t b = at(p.begin), e = at(p.end);
    return Window{b, e > b ? e - b : 0};
}
