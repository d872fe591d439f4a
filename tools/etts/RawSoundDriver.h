#ifndef RAWSOUNDDRIVER_H
#define RAWSOUNDDRIVER_H

#include <string>

#include "OutFile.h"
#include "SoundDriver.h"

// A sound driver for the desktop: the chunks the engine's audio module hands
// over go, as headerless 16-bit little-endian PCM, into a file or a pipe.
// A failed write stops the sentence; a reader that went away stops it quietly.
class RawSoundDriver : public SoundDriver {
public:
    /* RawSoundDriver: nothing open yet */
    RawSoundDriver() = default;
    /* ~RawSoundDriver: closes the output */
    ~RawSoundDriver() override;

    /* open: creates path ("-": standard output); false when it cannot be written (output().reason() says why) */
    virtual bool open(const std::string& path);
    /* write: appends buff_size bytes of samples; 0 (stop) once the output has failed */
    int write(char* buff, size_t offset, size_t buff_size) override;
    /* close: flushes and closes; false when audio was lost */
    virtual bool close();
    /* bytesWritten: PCM bytes written so far */
    size_t bytesWritten() const { return dataBytes; }
    /* output: the output, for its name and failure */
    const OutFile& output() const { return out; }

protected:
    OutFile out;
    size_t dataBytes = 0;
};

#endif
