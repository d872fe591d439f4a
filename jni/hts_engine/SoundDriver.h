#ifndef SOUNDDRIVER_H
#define SOUNDDRIVER_H

#include <cstddef>

// A word or a sentence about to be heard: the span [begin, end) of the
// caller's text it was read from (in the units the caller counts) and the
// first sample of its first sound among the samples of the request.
struct TextEvent {
    static constexpr int word = 1;
    static constexpr int sentence = 2;
    int kind;
    size_t begin;
    size_t end;
    size_t sample;
};

// Where the engine's audio module (HTSaudio) pushes its chunks: a narrow push
// interface, bytes in and "go on" (1) or "stop" (0) out.  The Java callback
// (HTSEngSoundDriver) is one implementation; the desktop's file and pipe
// writers are others.  Not owned by the engine: it lives for one request.
class SoundDriver {
public:
    virtual ~SoundDriver() = default;

    /* write: takes buff_size bytes of little-endian 16-bit samples from buff; not 0 (1) to go on, 0 to end the request;
     * offset is not used (the module always passes 0) */
    virtual int write(char* buff, size_t offset, size_t buff_size) = 0;
    /* mark: the audio reached the mark name (valid during the call); sample: the samples this driver took before it
     * in this request; by default nothing */
    virtual void mark(const char* name, size_t sample);
    /* wantsEvents: whether the driver takes word and sentence events; by default not, and then no request spends
     * anything on them */
    virtual bool wantsEvents() const;
    /* event: a word or sentence whose first sound is in the next chunk or a later one (never in one delivered
     * before); by default nothing */
    virtual void event(const TextEvent& e);

protected:
    SoundDriver() = default;
    SoundDriver(const SoundDriver&) = delete;
    SoundDriver& operator=(const SoundDriver&) = delete;
};

#endif
