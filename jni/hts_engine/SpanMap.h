#ifndef SPANMAP_H
#define SPANMAP_H

#include <cstddef>
#include <vector>

// A stretch of the text a stage read, [begin, end), in the units its caller
// counts (bytes of UTF-8, UTF-16 code units, Latin-9 bytes).
struct Span {
    size_t begin = 0;
    size_t end = 0;
};

// Where each byte a stage of the front end wrote came from in the text it
// read.  The stages (the Unicode conversions, the normalizer, the
// punctuation reader) read and write in order, so the map is a list of runs
// fed as the stage goes: "the next outLen bytes written came from the next
// inLen bytes read".  A run copied byte for byte maps each byte to its own
// source byte; any other run (a number read as words, an emoji read by its
// name) maps every byte to the whole of its source, so every word made of
// one written token gets that token's span.
class SpanMap {
public:
    SpanMap() = default;

    /* clear: no runs, both cursors at 0 */
    void clear();
    /* next: the next outLen bytes written came from the next inLen bytes read; linear: byte for byte (then outLen
     * must equal inLen) */
    void next(size_t outLen, size_t inLen, bool linear);
    /* join: the same for bytes that go on the item fed last ("A" and "5-formaat" of "A5-formaat"): both become one
     * item, each of their bytes from all of their read bytes */
    void join(size_t outLen, size_t inLen);
    /* add: the same for the read bytes [from, to): those skipped since the last came out as nothing; bytes read
     * before join the last run */
    void add(size_t outLen, size_t from, size_t to, bool linear);
    /* append: other's runs after the bytes written so far (other's read offsets kept as they are) */
    void append(const SpanMap& other);
    /* compose: becomes first followed by then: first's written bytes mapped to what then maps first's read bytes to */
    void compose(const SpanMap& first, const SpanMap& then);
    /* span: the read bytes the written bytes [b, e) came from; [b, e) itself when nothing was fed; past the written
     * end, the empty span at the read end */
    Span span(size_t b, size_t e) const;
    /* written / read: the cursors, the bytes fed so far on either side */
    size_t written() const { return outEnd; }
    size_t read() const { return inEnd; }
    /* empty: nothing was fed (the map is the identity) */
    bool empty() const { return outEnd == 0 && inEnd == 0; }

private:
    struct Run {
        size_t out;    // first byte written
        size_t in;     // first byte read
        size_t inLen;  // bytes read (bytes written, when linear)
        bool linear;
    };
    /* at: the run that holds written byte b (runs not empty, b before outEnd) */
    const Run& at(size_t b) const;

    std::vector<Run> runs;  // in order of out and in
    size_t outEnd = 0;
    size_t inEnd = 0;
    size_t itemOut = 0;  // where the item fed last begins, written
    size_t itemIn = 0;   // and read
};

#endif
