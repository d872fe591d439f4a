#include "HTSaudio.h"

#include <cstdlib>
#include <new>

#include "SoundDriver.h"

namespace {

char* bytesOf(HTS_Audio* audio) {
    return reinterpret_cast<char*>(audio->buff);
}

HTS_AudioInterface* interfaceOf(HTS_Audio* audio) {
    return static_cast<HTS_AudioInterface*>(audio->audio_interface);
}

}  // namespace

void HTS_Audio_initialize(HTS_Audio* audio) {
    if (!audio) return;
    // The engine initialises its record again after every HTS_Engine_clear,
    // while the record still points to the interface made last time: reuse
    // it instead of leaking one per voice load.
    std::free(audio->buff);
    audio->sampling_frequency = 0;
    audio->max_buff_size = 0;
    audio->buff = nullptr;
    audio->buff_size = 0;
    HTS_AudioInterface* ai = interfaceOf(audio);
    if (!ai) {
        ai = new (std::nothrow) HTS_AudioInterface;
        audio->audio_interface = ai;
    }
    if (ai) {
        ai->soundDriver = nullptr;
        ai->stop = nullptr;
    }
}

void HTS_Audio_set_parameter(HTS_Audio* audio, size_t sampling_frequency, size_t max_buff_size) {
    if (!audio) return;
    // A sample is two bytes and the fullness check follows both stores, so an
    // odd size would put the second byte past the end of the buffer.
    max_buff_size &= ~static_cast<size_t>(1);
    if (audio->sampling_frequency == sampling_frequency && audio->max_buff_size == max_buff_size) return;
    HTS_Audio_clear(audio);
    if (max_buff_size == 0) return;
    char* buff = static_cast<char*>(std::calloc(max_buff_size, 1));
    if (!buff) return;  // no buffer: the samples are dropped, as with size 0
    audio->sampling_frequency = sampling_frequency;
    audio->max_buff_size = max_buff_size;
    audio->buff = reinterpret_cast<short*>(buff);
    audio->buff_size = 0;
}

void HTS_Audio_write(HTS_Audio* audio, short data) {
    if (!audio || !audio->buff) return;
    char* buff = bytesOf(audio);
    const unsigned short u = static_cast<unsigned short>(data);
    buff[audio->buff_size] = static_cast<char>(u & 0xFF);
    buff[audio->buff_size + 1] = static_cast<char>(u >> 8);
    audio->buff_size += 2;
    if (audio->buff_size >= audio->max_buff_size) HTS_Audio_flush(audio);
}

void HTS_Audio_flush(HTS_Audio* audio) {
    if (!audio || audio->buff_size == 0) return;
    HTS_AudioInterface* ai = interfaceOf(audio);
    // Without a driver (between requests) the bytes have nowhere to go.
    if (ai && ai->soundDriver && ai->soundDriver->write(bytesOf(audio), 0, audio->buff_size) == 0 && ai->stop)
        *ai->stop = TRUE;
    audio->buff_size = 0;
}

void HTS_Audio_clear(HTS_Audio* audio) {
    if (!audio) return;
    HTS_Audio_flush(audio);
    std::free(audio->buff);
    audio->buff = nullptr;
    audio->sampling_frequency = 0;
    audio->max_buff_size = 0;
    audio->buff_size = 0;
}

void HTS_Audio_release_interface(HTS_Audio* audio) {
    if (!audio) return;
    delete interfaceOf(audio);
    audio->audio_interface = nullptr;
}
