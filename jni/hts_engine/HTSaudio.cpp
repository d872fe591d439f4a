#include "HTSaudio.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "SoundDriver.h"
#include "WordClock.h"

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
    EttsAudio_bind(audio, nullptr, nullptr, nullptr, 0);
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
    // Asked per sample, not per chunk, so that a stop ends the sentence
    // within a frame whatever the chunk size; it is one relaxed load.
    if (EttsAudio_request_over(audio)) {
        audio->buff_size = 0;
        return;
    }
    HTS_AudioInterface* ai = interfaceOf(audio);
    if (ai) {
        // One comparison per heard sample while marks wait in the sentence.
        while (ai->markNext < ai->markAt.size() && ai->markAt[ai->markNext] <= ai->written) {
            ++ai->markNext;
            EttsAudio_mark(audio);
        }
        ++ai->written;
    }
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
    if (ai && ai->hold && audio->buff_size < audio->max_buff_size) return;
    // Without a driver (between requests) the bytes have nowhere to go; after
    // a stop nobody wants them.
    if (ai && ai->soundDriver && !EttsAudio_request_over(audio)) {
        if (ai->words) ai->words->release(ai->delivered + audio->buff_size / 2, *ai->soundDriver);
        if (ai->soundDriver->write(bytesOf(audio), 0, audio->buff_size) == 0) {
            ai->over = true;
            if (ai->stop) *ai->stop = TRUE;
        } else {
            ai->delivered += audio->buff_size / 2;
        }
    }
    audio->buff_size = 0;
}

void EttsAudio_bind(HTS_Audio* audio, SoundDriver* driver, HTS_Boolean* stop,
                    const std::atomic<unsigned long>* stopCount, unsigned long ticket) {
    HTS_AudioInterface* ai = audio ? interfaceOf(audio) : nullptr;
    if (!ai) return;
    ai->soundDriver = driver;
    ai->stop = stop;
    ai->stopCount = stopCount;
    ai->stopTicket = ticket;
    ai->over = false;
    ai->delivered = 0;
    ai->written = 0;
    ai->markNames = nullptr;
    ai->markCount = 0;
    ai->markName = 0;
    ai->markAt.clear();
    ai->markNext = 0;
    ai->hold = false;
    ai->words = nullptr;
}

void EttsAudio_bind_marks(HTS_Audio* audio, const std::string* names, size_t count) {
    HTS_AudioInterface* ai = audio ? interfaceOf(audio) : nullptr;
    if (!ai) return;
    ai->markNames = names;
    ai->markCount = names ? count : 0;
    ai->markName = 0;
}

void EttsAudio_queue_mark(HTS_Audio* audio, size_t offset) {
    HTS_AudioInterface* ai = audio ? interfaceOf(audio) : nullptr;
    if (ai) ai->markAt.push_back(ai->written + offset);
}

void EttsAudio_end_marks(HTS_Audio* audio) {
    HTS_AudioInterface* ai = audio ? interfaceOf(audio) : nullptr;
    if (!ai) return;
    for (; ai->markNext < ai->markAt.size(); ++ai->markNext) EttsAudio_mark(audio);
    ai->markAt.clear();
    ai->markNext = 0;
}

void EttsAudio_mark(HTS_Audio* audio) {
    HTS_AudioInterface* ai = audio ? interfaceOf(audio) : nullptr;
    if (!ai || ai->markName >= ai->markCount) return;
    // The samples before the mark reach the driver before the mark does,
    // even a chunk held for the next piece of the sentence.
    const bool hold = ai->hold;
    ai->hold = false;
    HTS_Audio_flush(audio);
    ai->hold = hold;
    const std::string& name = ai->markNames[ai->markName++];
    if (ai->soundDriver && !EttsAudio_request_over(audio)) ai->soundDriver->mark(name.c_str(), ai->delivered);
}

void EttsAudio_mark_rest(HTS_Audio* audio) {
    HTS_AudioInterface* ai = audio ? interfaceOf(audio) : nullptr;
    while (ai && ai->markName < ai->markCount) EttsAudio_mark(audio);
}

bool EttsAudio_request_over(HTS_Audio* audio) {
    HTS_AudioInterface* ai = audio ? interfaceOf(audio) : nullptr;
    if (!ai) return false;
    if (!ai->over && ai->stopCount && ai->stopCount->load(std::memory_order_relaxed) != ai->stopTicket) ai->over = true;
    // Again for every sentence: the engine clears its flag after each one.
    if (ai->over && ai->stop) *ai->stop = TRUE;
    return ai->over;
}

void EttsAudio_set_hold(HTS_Audio* audio, bool hold) {
    HTS_AudioInterface* ai = audio ? interfaceOf(audio) : nullptr;
    if (ai) ai->hold = hold;
}

void HTS_Audio_clear(HTS_Audio* audio) {
    if (!audio) return;
    if (HTS_AudioInterface* ai = interfaceOf(audio)) ai->hold = false;
    HTS_Audio_flush(audio);
    std::free(audio->buff);
    audio->buff = nullptr;
    audio->sampling_frequency = 0;
    audio->max_buff_size = 0;
    audio->buff_size = 0;
}

void EttsAudio_bind_words(HTS_Audio* audio, WordClock* words) {
    HTS_AudioInterface* ai = audio ? interfaceOf(audio) : nullptr;
    if (ai) ai->words = words;
}

void EttsAudio_end_words(HTS_Audio* audio) {
    HTS_AudioInterface* ai = audio ? interfaceOf(audio) : nullptr;
    if (!ai || !ai->words) return;
    if (ai->soundDriver && !EttsAudio_request_over(audio))
        ai->words->releaseAll(*ai->soundDriver);
    else
        ai->words->drop();
}

size_t EttsAudio_written(HTS_Audio* audio) {
    HTS_AudioInterface* ai = audio ? interfaceOf(audio) : nullptr;
    return ai ? ai->written : 0;
}

void EttsAudio_release_interface(HTS_Audio* audio) {
    if (!audio) return;
    delete interfaceOf(audio);
    audio->audio_interface = nullptr;
}
