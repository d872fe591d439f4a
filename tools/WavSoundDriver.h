#ifndef WAVSOUNDDRIVER_H
#define WAVSOUNDDRIVER_H

#include <cstdio>
#include <string>

#include "SoundDriver.h"

// A sound driver for the desktop: the chunks the engine's audio module hands
// over go into one RIFF WAV file (16-bit mono PCM) instead of to Java.
class WavSoundDriver : public SoundDriver {
public:
    /* WavSoundDriver: nothing open yet */
    WavSoundDriver() = default;
    /* ~WavSoundDriver: finishes the file if it is still open */
    ~WavSoundDriver() override;

    /* open: creates path with a provisional header; false when it cannot be written */
    bool open(const std::string& path, unsigned samplingRate);
    /* write: appends buff_size bytes of little-endian samples; 0 (stop) when the file cannot take them */
    int write(char* buff, size_t offset, size_t buff_size) override;
    /* close: fills in the header's sizes and closes; false when the file is incomplete */
    bool close();
    /* bytesWritten: PCM bytes written so far */
    size_t bytesWritten() const { return dataBytes; }

private:
    FILE* file = nullptr;
    size_t dataBytes = 0;
    bool failed = false;
    unsigned rate = 16000;
};

#endif
