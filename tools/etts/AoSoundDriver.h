#ifndef AOSOUNDDRIVER_H
#define AOSOUNDDRIVER_H

#include <cstddef>
#include <string>

#include "SoundDriver.h"

struct ao_device;

// A sound driver for the desktop that plays the chunks through libao: on
// the default sound device, or on the libao driver given by name, which may
// be one of libao's file drivers ("wav", "raw", "au") writing into a file.
// A chunk that cannot be played stops the sentence.
class AoSoundDriver : public SoundDriver {
public:
    /* AoSoundDriver: nothing open yet */
    AoSoundDriver() = default;
    /* ~AoSoundDriver: closes the device and shuts libao down */
    ~AoSoundDriver() override;

    /* open: 16-bit mono at samplingRate on driverName (empty: libao's default live driver), file naming the output
     * of a file driver; false when there is no such device (reason() says why) */
    bool open(unsigned samplingRate, const std::string& driverName, const std::string& file);
    /* write: plays buff_size bytes of samples; 0 (stop) once playing has failed */
    int write(char* buff, size_t offset, size_t buff_size) override;
    /* close: waits for the device to take the rest and closes it; false when audio was lost */
    bool close();
    /* bytesWritten: PCM bytes played so far */
    size_t bytesWritten() const { return dataBytes; }
    /* reason: why open, write or close failed */
    const std::string& reason() const { return why; }

private:
    ao_device* device = nullptr;
    bool started = false; /* ao_initialize was called */
    bool failed = false;
    size_t dataBytes = 0;
    std::string why;
};

#endif
