/*
 * Turns the engine's output into calls of C function pointers, each given the caller's user
 * pointer. Audio bytes are regrouped into samples in one reused buffer, while marks and events
 * pass straight through when their function is set.
 */
#include "CallbackSoundDriver.h"

#include <algorithm>

// At least one sample: with an empty buffer the loop in write would never advance.
CallbackSoundDriver::CallbackSoundDriver(etts_audio_fn audio, etts_mark_fn mark, void* user, size_t chunkSamples)
    : audio(audio), markFn(mark), user(user), samples(std::max<size_t>(chunkSamples, 1)) {}

CallbackSoundDriver::CallbackSoundDriver(etts_audio_fn audio, etts_mark_fn mark, etts_event_fn event, void* user,
                                         size_t chunkSamples)
    : CallbackSoundDriver(audio, mark, user, chunkSamples) {
    eventFn = event;
}

CallbackSoundDriver::~CallbackSoundDriver() = default;

static_assert(TextEvent::word == ETTS_EVENT_WORD && TextEvent::sentence == ETTS_EVENT_SENTENCE,
              "the C event kinds are the engine's");

void CallbackSoundDriver::event(const TextEvent& e) {
    if (eventFn) eventFn(user, e.kind, e.begin, e.end, e.sample);
}

// The halving drops an odd last byte. A non-zero answer from audio skips the remaining chunks.
int CallbackSoundDriver::write(char* buff, size_t, size_t buff_size) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(buff);
    const size_t total = buff_size / 2;
    for (size_t done = 0; done < total;) {
        const size_t n = std::min(total - done, samples.size());
        for (size_t i = 0; i < n; ++i) {
            const unsigned char* b = bytes + 2 * (done + i);
            // Low byte first on any host: 0x34 0x12 gives 0x1234.
            samples[i] = static_cast<short>(static_cast<unsigned short>(b[0] | (b[1] << 8)));
        }
        if (audio(user, samples.data(), n) != 0) return 0;
        done += n;
    }
    return 1;
}

void CallbackSoundDriver::mark(const char* name, size_t sample) {
    if (markFn) markFn(user, name, sample);
}
