#ifndef WAVSOUNDDRIVER_H
#define WAVSOUNDDRIVER_H

#include <string>

#include "RawSoundDriver.h"

// The raw driver with a RIFF WAV header (16-bit mono PCM) in front.  The
// header first says "length unknown" (a data size of 0x7FFFF000 bytes, as
// eSpeak NG writes), which players of a stream accept; a file that can seek
// gets the real sizes when it closes.
class WavSoundDriver : public RawSoundDriver {
public:
    /* WavSoundDriver: nothing open yet, 16 kHz */
    WavSoundDriver() = default;
    /* ~WavSoundDriver: finishes the file if it is still open */
    ~WavSoundDriver() override;

    /* open: creates path ("-": standard output) with a header for samplingRate; false when it cannot be written */
    bool open(const std::string& path, unsigned samplingRate);
    /* open: the same at the rate set before (16 kHz unless set) */
    bool open(const std::string& path) override;
    /* close: fills in the header's sizes where the output can seek, then closes; false when audio was lost */
    bool close() override;

private:
    unsigned rate = 16000;
};

#endif
