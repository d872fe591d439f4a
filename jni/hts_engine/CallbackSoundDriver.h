#ifndef CALLBACKSOUNDDRIVER_H
#define CALLBACKSOUNDDRIVER_H

#include <cstddef>
#include <vector>

#include "SoundDriver.h"
#include "etts.h"

// The sound driver of the C interface: hands each chunk to the caller's audio
// function as samples, and each mark to its mark function.  Lives for one
// request.
class CallbackSoundDriver : public SoundDriver {
public:
    /* CallbackSoundDriver: calls audio (not null) with at most chunkSamples (at least 1) samples a time, mark (may
     * be null) with each mark, both with user */
    CallbackSoundDriver(etts_audio_fn audio, etts_mark_fn mark, void* user, size_t chunkSamples);
    /* CallbackSoundDriver: the same, with each word and sentence event to event (may be null: none) */
    CallbackSoundDriver(etts_audio_fn audio, etts_mark_fn mark, etts_event_fn event, void* user, size_t chunkSamples);
    ~CallbackSoundDriver() override;

    /* write: the bytes as little-endian samples to the audio function; 0 (stop) once it answered non-zero */
    int write(char* buff, size_t offset, size_t buff_size) override;
    /* mark: passes the mark to the mark function, if there is one */
    void mark(const char* name, size_t sample) override;
    /* wantsEvents: whether there is an event function */
    bool wantsEvents() const override { return eventFn != nullptr; }
    /* event: passes the event to the event function, if there is one */
    void event(const TextEvent& e) override;

private:
    etts_audio_fn audio;
    etts_mark_fn markFn;
    etts_event_fn eventFn = nullptr;
    void* user;
    std::vector<short> samples;  // one chunk, made once: nothing is allocated per chunk
};

#endif
