#include "SpanMap.h"

#include <algorithm>

void SpanMap::clear() {
    runs.clear();
    outEnd = 0;
    inEnd = 0;
    itemOut = 0;
    itemIn = 0;
}

void SpanMap::join(size_t outLen, size_t inLen) {
    // Nothing written for the last item: nothing to join.
    if (runs.empty() || itemOut == outEnd) {
        next(outLen, inLen, false);
        return;
    }
    Run* last = &runs.back();
    if (last->linear && last->out < itemOut) {
        // The last item shares its run with copied text before it: cut there.
        last->inLen = itemOut - last->out;
        runs.push_back(Run{itemOut, itemIn, 0, false});
        last = &runs.back();
    }
    outEnd += outLen;
    inEnd += inLen;
    last->linear = false;
    last->inLen = inEnd - last->in;
}

void SpanMap::next(size_t outLen, size_t inLen, bool linear) {
    itemOut = outEnd;
    itemIn = inEnd;
    linear = linear && outLen == inLen;
    if (outLen > 0) {
        Run* last = runs.empty() ? nullptr : &runs.back();
        // Copied text is one run however many items it took: the map of a
        // page of plain words stays a few runs long.
        if (linear && last && last->linear && last->out + last->inLen == outEnd && last->in + last->inLen == inEnd)
            last->inLen += inLen;
        else
            runs.push_back(Run{outEnd, inEnd, inLen, linear});
    }
    outEnd += outLen;
    inEnd += inLen;
}

void SpanMap::add(size_t outLen, size_t from, size_t to, bool linear) {
    if (from < inEnd && !runs.empty()) {
        // Written from what the last run was read from (two readings of one
        // character): one run, from all of it.
        Run& last = runs.back();
        last.linear = false;
        outEnd += outLen;
        inEnd = std::max(inEnd, to);
        last.inLen = inEnd - last.in;
        return;
    }
    if (from > inEnd) next(0, from - inEnd, false);
    next(outLen, to > from ? to - from : 0, linear);
}

void SpanMap::append(const SpanMap& other) {
    if (other.empty()) return;
    if (other.runs.empty()) {
        next(other.outEnd, 0, false);
        return;
    }
    for (const Run& r : other.runs) {
        const size_t stop = &r == &other.runs.back() ? other.outEnd : (&r + 1)->out;
        add(stop - r.out, r.in, r.in + r.inLen, r.linear);
    }
}

void SpanMap::compose(const SpanMap& first, const SpanMap& then) {
    clear();
    for (const Run& r : first.runs) {
        const size_t end = &r == &first.runs.back() ? first.outEnd : (&r + 1)->out;
        if (!r.linear) {
            const Span s = then.span(r.in, r.in + r.inLen);
            add(end - r.out, s.begin, s.end, false);
            continue;
        }
        // Byte by byte: then may split what first copied.
        for (size_t k = 0; k < end - r.out; ++k) {
            const Span s = then.span(r.in + k, r.in + k + 1);
            add(1, s.begin, s.end, s.end - s.begin == 1);
        }
    }
    if (first.runs.empty() && first.outEnd > 0) next(first.outEnd, 0, false);
}

const SpanMap::Run& SpanMap::at(size_t b) const {
    auto it = std::upper_bound(runs.begin(), runs.end(), b, [](size_t v, const Run& r) { return v < r.out; });
    return it == runs.begin() ? runs.front() : *(it - 1);
}

Span SpanMap::span(size_t b, size_t e) const {
    if (empty()) return Span{b, e};
    if (runs.empty() || b >= outEnd) return Span{inEnd, inEnd};
    e = std::min(std::max(e, b + 1), outEnd);
    const Run& first = at(b);
    const Run& last = at(e - 1);
    Span s;
    s.begin = first.linear ? first.in + (b - first.out) : first.in;
    s.end = last.linear ? last.in + (e - last.out) : last.in + last.inLen;
    return s;
}
