/*
 * Turns label lines into sample positions for word events. token() collects a sentence's starts,
 * piece() walks them with one cursor and queues events, and release() hands those out with
 * another. endSentence() clears the starts but not the queue, so events can outlast their
 * sentence.
 */
#include "WordClock.h"

#include <algorithm>
#include <cstdint>

#include "PhraseCutter.h"

void WordClock::start(bool wanted) {
    on = wanted;
    starts.clear();
    nextStart = 0;
    sentenceQueued = false;
    queued.clear();
    nextQueued = 0;
}

void WordClock::token(const Span& span, size_t line) {
    if (!on || span.end <= span.begin) return;
    if (!starts.empty()) {
        Start& last = starts.back();
        if (last.span.begin == span.begin && last.span.end == span.end) return;
        if (last.line == line) {
            last.span = span;
            return;
        }
    }
    starts.push_back(Start{span, line});
}

void WordClock::endSentence() {
    starts.clear();
    nextStart = 0;
    sentenceQueued = false;
}

void WordClock::push(const Start& s, size_t sample) {
    if (!sentenceQueued) {
        sentenceQueued = true;
        size_t end = 0;
        // The furthest end of all spans is taken, so the last token need not end last.
        for (const Start& w : starts) end = std::max(end, w.span.end);
        queued.push_back(TextEvent{TextEvent::sentence, starts.front().span.begin, end, sample});
    }
    queued.push_back(TextEvent{TextEvent::word, s.span.begin, s.span.end, sample});
}

void WordClock::piece(HTS_Engine& engine, char* const* lines, size_t from, size_t to, size_t skip, size_t count,
                      size_t written) {
    if (!on) return;
    const size_t nstate = HTS_Engine_get_nstate(&engine);
    const size_t fperiod = HTS_Engine_get_fperiod(&engine);
    // Adding skip to SIZE_MAX would wrap round to a small end.
    const size_t heardEnd = count == SIZE_MAX ? SIZE_MAX : skip + count;
    // A line's first frame in this call: the frames of every state of the
    // call's lines before it.
    size_t line = from;
    size_t frames = 0;
    for (; nextStart < starts.size(); ++nextStart) {
        const Start& s = starts[nextStart];
        if (s.line >= to) break;
        // line and frames carry over between starts, so each line's durations are added once; this
        // needs starts in ascending line order.
        for (; line < s.line; ++line)
            for (size_t k = 0; k < nstate; ++k)
                frames += HTS_Engine_get_state_duration(&engine, (line - from) * nstate + k);
        if (frames >= heardEnd) break;  // the next piece's
        // With skip 5, fperiod 240 and written 1000, a word at frame 8 gets sample 1720, one at
        // frame 3 gets 1000.
        if (!PhraseCutter::isPause(lines[s.line])) push(s, written + (frames > skip ? frames - skip : 0) * fperiod);
    }
}

void WordClock::queue(const TextEvent& e) {
    if (on) queued.push_back(e);
}

void WordClock::release(size_t upTo, SoundDriver& driver) {
    // Stops at the first event not yet due, so the queue must be in sample order.
    for (; nextQueued < queued.size() && queued[nextQueued].sample < upTo; ++nextQueued)
        driver.event(queued[nextQueued]);
}

void WordClock::releaseAll(SoundDriver& driver) {
    release(SIZE_MAX, driver);
    drop();
}

void WordClock::drop() {
    queued.clear();
    nextQueued = 0;
}
