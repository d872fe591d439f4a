#ifndef HTSAUDIO_H
#define HTSAUDIO_H

#include <atomic>
#include <cstddef>

#include "HTS_engine.h"

class SoundDriver;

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

/* HTS_Audio_request_over: true once the bound request ended (refused chunk or a stop since its ticket); sets the
 * stop flag then */
bool HTS_Audio_request_over(HTS_Audio* audio);

/* HTS_Audio_mark: flushes, then hands the bound driver the mark name and the samples it took before it; nothing
 * when unbound or the request is over */
void HTS_Audio_mark(HTS_Audio* audio, const char* name);

/* HTS_Audio_release_interface: frees the interface record (null afterwards); for the record's last owner, after
 * HTS_Engine_clear */
void HTS_Audio_release_interface(HTS_Audio* audio);

#endif
