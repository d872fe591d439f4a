#ifndef SENTENCEVOCODER_H
#define SENTENCEVOCODER_H

#include <cstddef>
#include <memory>
#include <vector>

#include "HTS_engine.h"

// The engine's vocoder, kept across the engine calls that make one
// sentence's pieces.  The engine's own sample stage starts a vocoder afresh
// on every call: its filter memory empty, its pulses from a new phase, its
// noise from the seed; two pieces made so do not meet without a step, and a
// cross-fade of the two renderings changes the sound around the join.  Here
// the heard frames of each call's generated parameters go frame by frame
// through one vocoder from the sentence's first sample to its last, so the
// waveform goes on across a join as it does inside one call: where the
// parameters are the whole sentence's, so are the samples.
class SentenceVocoder {
public:
    SentenceVocoder();
    ~SentenceVocoder();

    /* restart: the next frames start a fresh vocoder, as the engine's sample stage does (a new sentence, or after a
     * part left out) */
    void restart();
    /* speak: frames [from, from + count) (clamped) of the parameters engine generated last, through the vocoder into
     * the engine's audio module (nowhere without an audio buffer), stopping once the engine's stop flag is set; false
     * when the parameters do not suit the vocoder (where the engine's sample stage refuses them) */
    bool speak(HTS_Engine& engine, size_t from, size_t count);

private:
    SentenceVocoder(const SentenceVocoder&) = delete;
    SentenceVocoder& operator=(const SentenceVocoder&) = delete;

    // The engine's vocoder record; its public header keeps the layout to
    // itself, so this is storage enough for it, handed only to its calls.
    std::unique_ptr<unsigned char[]> record;
    bool running = false;  // the record holds a started vocoder
    size_t order = 0;      // its mel-cepstral order
    // One frame's parameters: the vocoder may change them where it filters.
    std::vector<double> spectrum;
    std::vector<double> lowPass;
};

#endif
