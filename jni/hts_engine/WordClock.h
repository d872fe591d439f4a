#ifndef WORDCLOCK_H
#define WORDCLOCK_H

#include <cstddef>
#include <vector>

#include "HTS_engine.h"
#include "SoundDriver.h"
#include "SpanMap.h"

// Where each word of a request begins in its audio, for read-along.  The
// label printer tells which line of a sentence starts each token and the
// span of the caller's text it came from; after each engine call the clock
// turns the lines that start in its heard frames into samples, from the
// state durations the engine used; the audio module hands the driver every
// event just before the chunk that holds its sample.  A sentence's event
// comes just before its first word's, at the same sample.  Off (no driver
// that wants events), every call does nothing.
class WordClock {
public:
    WordClock() = default;

    /* start: a request begins (nothing queued, no tokens); on: its driver wants the events */
    void start(bool on);
    /* isOn: whether the bound request's driver wants the events */
    bool isOn() const { return on; }
    /* token: the sentence's next token, read from span, begins at its label line `line`; tokens of one written
     * item (the same span) are one word, and a token that made no line gives way to the next */
    void token(const Span& span, size_t line);
    /* endSentence: the sentence's tokens are done with (their queued events stay) */
    void endSentence();
    /* piece: the engine call just made on the sentence's lines [from, to) (of lines, as the engine got them) is
     * heard from frame skip for count frames (SIZE_MAX: all), its first heard sample being the request's sample
     * `written`: the words that begin in those frames are queued at their samples (one a skipped piece left behind,
     * at the first); a token whose first line is a pause ("?" read as one) is no word */
    void piece(HTS_Engine& engine, char* const* lines, size_t from, size_t to, size_t skip, size_t count,
               size_t written);
    /* queue: an event at its own sample, after those queued (a recorded request played again) */
    void queue(const TextEvent& e);
    /* release: hands driver, in order, every queued event whose sample lies before upTo */
    void release(size_t upTo, SoundDriver& driver);
    /* releaseAll: hands driver every queued event, then empties the queue */
    void releaseAll(SoundDriver& driver);
    /* drop: forgets every queued event (the request was stopped) */
    void drop();

private:
    struct Start {
        Span span;
        size_t line;
    };
    /* push: queues a word (and, first in its sentence, the sentence) at sample */
    void push(const Start& s, size_t sample);

    bool on = false;
    std::vector<Start> starts;     // the sentence's words; storage reused
    size_t nextStart = 0;          // the first not queued yet
    bool sentenceQueued = false;   // the sentence's event, before its first word's
    std::vector<TextEvent> queued; // by sample; storage reused
    size_t nextQueued = 0;         // the first not handed out yet
};

#endif
