#ifndef ETTS_SPEECH_SUPPORT_H
#define ETTS_SPEECH_SUPPORT_H

// Audio fixtures shared by the tests that speak with the demo voice: a sound
// driver that keeps what it gets, and the samples the engine itself makes.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HTS_engine.h"
#include "HTSaudio.h"
#include "SoundDriver.h"

namespace speech_support {

using Bytes = std::vector<unsigned char>;

/* CollectingDriver: keeps every byte, counts the chunks, runs hook after each and answers `answer` */
class CollectingDriver : public SoundDriver {
public:
    int write(char* buff, size_t, size_t buff_size) override {
        bytes.insert(bytes.end(), buff, buff + buff_size);
        ++chunks;
        if (hook) hook(chunks);
        return answer;
    }
    Bytes bytes;
    size_t chunks = 0;
    int answer = 1;
    std::function<void(size_t)> hook;
};

/* engineSpeech: what a fresh engine of its own, with the voice of dataDir, makes when synthesize runs on it; the
   samples clipped and converted as the engine does before it hands them to its audio module, as little-endian
   bytes; empty when the voice does not load or synthesize fails */
inline Bytes engineSpeech(const std::string& dataDir, const std::function<bool(HTS_Engine&)>& synthesize) {
    HTS_Engine e;
    std::memset(&e, 0, sizeof e);
    HTS_Engine_initialize(&e);
    std::string voice = dataDir + "/vork.htsvoice";
    char* voices[] = {&voice[0]};
    Bytes out;
    if (HTS_Engine_load(&e, voices, 1) && synthesize(e)) {
        for (size_t i = 0; i < HTS_Engine_get_nsamples(&e); ++i) {
            const double x = HTS_Engine_get_generated_speech(&e, i);
            const short s = x > 32767.0 ? 32767 : x < -32768.0 ? -32768 : static_cast<short>(x);
            const unsigned short u = static_cast<unsigned short>(s);
            out.push_back(static_cast<unsigned char>(u & 0xFF));
            out.push_back(static_cast<unsigned char>(u >> 8));
        }
    }
    HTS_Engine_refresh(&e);
    HTS_Engine_clear(&e);
    // The audio module's interface record outlives HTS_Engine_clear.
    EttsAudio_release_interface(&e.audio);
    return out;
}

}  // namespace speech_support

#endif
