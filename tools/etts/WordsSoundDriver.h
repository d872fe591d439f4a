#ifndef WORDSSOUNDDRIVER_H
#define WORDSSOUNDDRIVER_H

#include <cstddef>
#include <string>

#include "OutFile.h"
#include "SoundDriver.h"

// The driver's --words: a sound driver between the engine and the real one
// that passes the audio on and writes one line per word to its output: the
// word's first sample in the whole output (all requests of the run), the
// start and end byte offsets of its span in the input as the driver read it,
// and the span's bytes as written, tab-separated.
class WordsSoundDriver : public SoundDriver {
public:
    /* WordsSoundDriver: passes the audio to audio (not owned, must outlive it); the input's bytes come from input
     * (not owned, may grow while it lives) */
    WordsSoundDriver(SoundDriver& audio, const std::string& input);

    /* open: creates path ("-": standard output); false when it cannot be written (output().reason() says why) */
    bool open(const std::string& path);
    /* close: flushes and closes; false when a line was lost */
    bool close();
    /* output: the words' output, for its name and failure */
    const OutFile& output() const { return out; }

    /* beginRequest: a request begins: its events count their samples from the audio written so far, and their
     * offsets from inputAt on in the input */
    void beginRequest(size_t inputAt);

    /* write: passed on; the samples counted when the driver took them */
    int write(char* buff, size_t offset, size_t buff_size) override;
    /* mark: passed on */
    void mark(const char* name, size_t sample) override;
    /* wantsEvents: always */
    bool wantsEvents() const override { return true; }
    /* event: a word becomes a line; sentences write none; a failed output stops the request at the next chunk */
    void event(const TextEvent& e) override;

private:
    SoundDriver& audio;
    const std::string& input;
    OutFile out;
    size_t samples = 0;        // taken by the audio driver in the whole run
    size_t requestSample = 0;  // of them, before the running request
    size_t requestInput = 0;   // the input's offset of the running request's text
    std::string line;          // reused
};

#endif
