#ifndef SENTENCEPITCH_H
#define SENTENCEPITCH_H

#include <cstddef>
#include <vector>

#include "HTS_engine.h"

// The pitch of a piece as a longer stretch of the sentence would have it.
// The engine scales each call's F0 trajectory to its global variance over
// the call's own frames, so a short call's pitch moves differently from the
// whole sentence's.  The F0 stream is one number a frame and cheap to make:
// it is made over the longer stretch, and the piece's own F0 replaced by it,
// frame for frame.
class SentencePitch {
public:
    /* forget: the stretch made last belongs to another sentence */
    void forget() { made = false; }
    /* make: the F0 streams of lines [from, to) with engine's voice and settings, unless made last; false when the
     * engine fails on them or their memory cannot be had now (nothing to apply then) */
    bool make(HTS_Engine& engine, char** lines, size_t from, size_t to);
    /* apply: puts the F0 made into the parameters engine just generated for the call that begins at line from,
     * inside the stretch made */
    void apply(HTS_Engine& engine, size_t from) const;

private:
    bool made = false;
    size_t madeFrom = 0, madeTo = 0;
    size_t stream = 0;                // the F0 stream's index
    size_t nstate = 0;
    std::vector<size_t> stateStart;  // first frame of each state, and the end
    std::vector<double> f0;          // per frame; HTS_NODATA unvoiced
};

#endif
