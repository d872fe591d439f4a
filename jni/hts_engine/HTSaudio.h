#ifndef HTSAUDIO_H
#define HTSAUDIO_H

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "HTS_engine.h"

class SoundDriver;
class WordClock;

// The engine's audio module.  The HTS engine hands every sample of a sentence
// to HTS_Audio_write; the module packs them as little-endian bytes into a
// buffer of the chunk size and pushes each full chunk, and the last partial
// one, to the bound sound driver.  The engine's record declares `buff` as
// short*; here it holds max_buff_size bytes.

// The binding of the audio record to a request's sound driver; the engine
// keeps it in its record's `audio_interface`.
struct HTS_AudioInterface {
    SoundDriver* soundDriver;  // receives the chunks; null when unbound (not owned)
    HTS_Boolean* stop;         // the engine's stop flag, set when the request ends (not owned)
    // Counts the stops asked for from any thread; the request ends once it
    // differs from stopTicket.  Null: only the driver can end the request.
    const std::atomic<unsigned long>* stopCount;
    unsigned long stopTicket;  // stopCount's value when the request began
    bool over;                 // the request ended: the driver refused a chunk or a stop came
    size_t delivered;          // samples the driver took since the binding, for the marks
    size_t written;            // samples HTS_Audio_write took since the binding
    // The speech marks: the names bound for the coming sentences (not owned)
    // and the next to report, and the sentence's queued marks as positions
    // in written samples, from markNext on not reported yet.
    const std::string* markNames;
    size_t markCount;
    size_t markName;
    std::vector<size_t> markAt;
    size_t markNext;
    // With `hold`, the engine's own flush at the end of its call keeps a
    // partly filled chunk for the next call: a sentence's pieces fill whole
    // chunks across their joins.
    bool hold;
    // The word events waiting for their chunk (not owned; null: none).
    WordClock* words;
};

// Default visibility and C linkage: libHTSEngine.so calls these through its
// PLT, so the dynamic linker binds its calls to these instead of its stubs.
#define HTS_AUDIO_API extern "C" __attribute__((visibility("default")))

/* HTS_Audio_initialize: no buffer and an unbound interface record; the record must be zeroed or initialised before (an
 * existing interface record is reused) */
HTS_AUDIO_API void HTS_Audio_initialize(HTS_Audio* audio);
/* HTS_Audio_set_parameter: a buffer of max_buff_size bytes (odd sizes rounded down; 0 = no buffer); the same values
 * again keep the buffer and its bytes */
HTS_AUDIO_API void HTS_Audio_set_parameter(HTS_Audio* audio, size_t sampling_frequency, size_t max_buff_size);
/* HTS_Audio_write: appends one sample as two little-endian bytes; a full buffer is flushed; once the request is over
 * the sample is dropped and the stop flag set */
HTS_AUDIO_API void HTS_Audio_write(HTS_Audio* audio, short data);
/* HTS_Audio_flush: hands the pending bytes to the bound driver (dropped when none or the request is over) and empties
 * the buffer; a refusal ends the request and sets the stop flag */
HTS_AUDIO_API void HTS_Audio_flush(HTS_Audio* audio);
/* HTS_Audio_clear: flushes, then releases the buffer; the interface record and its binding stay */
HTS_AUDIO_API void HTS_Audio_clear(HTS_Audio* audio);

// Our own calls into the module, from HTSEng and the audio cache: the engine
// never makes them, so they carry this library's prefix and stay hidden.

/* EttsAudio_bind: binds the record to driver (null: unbound) for a request that ends once stopCount (null: only
 * the driver can end it) differs from ticket, setting *stop then; the marks and the hold of the request before are
 * forgotten */
void EttsAudio_bind(HTS_Audio* audio, SoundDriver* driver, HTS_Boolean* stop,
                    const std::atomic<unsigned long>* stopCount, unsigned long ticket);
/* EttsAudio_set_hold: with hold, a partly filled chunk stays for the engine's next call instead of going out when a call
 * ends (HTS_Audio_flush with hold off sends it) */
void EttsAudio_set_hold(HTS_Audio* audio, bool hold);

/* EttsAudio_request_over: true once the bound request ended (refused chunk or a stop since its ticket); sets the
 * stop flag then */
bool EttsAudio_request_over(HTS_Audio* audio);

/* EttsAudio_bind_marks: the names of the speech marks to report from now on, in order (not owned; null: none) */
void EttsAudio_bind_marks(HTS_Audio* audio, const std::string* names, size_t count);
/* EttsAudio_queue_mark: the next speech mark stands offset samples after the samples written so far: it is reported
 * just before HTS_Audio_write takes that sample */
void EttsAudio_queue_mark(HTS_Audio* audio, size_t offset);
/* EttsAudio_end_marks: reports the queued marks that the samples did not reach, and empties the queue */
void EttsAudio_end_marks(HTS_Audio* audio);
/* EttsAudio_mark: flushes, then hands the bound driver the next bound name and the samples it took before it; no
 * report when unbound, the request is over or every name was reported */
void EttsAudio_mark(HTS_Audio* audio);
/* EttsAudio_mark_rest: EttsAudio_mark for every bound name not reported yet */
void EttsAudio_mark_rest(HTS_Audio* audio);

/* EttsAudio_bind_words: the clock whose events go to the driver just before the chunk that holds their sample
 * (not owned; null: none); EttsAudio_bind unbinds it */
void EttsAudio_bind_words(HTS_Audio* audio, WordClock* words);
/* EttsAudio_end_words: hands the driver the events the samples did not reach; after a stop, forgets them */
void EttsAudio_end_words(HTS_Audio* audio);
/* EttsAudio_written: the samples HTS_Audio_write took since the binding (0 without an interface record) */
size_t EttsAudio_written(HTS_Audio* audio);

/* EttsAudio_release_interface: frees the interface record (null afterwards); for the record's last owner, after
 * HTS_Engine_clear */
void EttsAudio_release_interface(HTS_Audio* audio);

#endif
