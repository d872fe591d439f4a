/*
 * Plays PCM chunks through a libao device, chosen by driver name or by libao's default. open
 * closes any earlier device, resets the state, finds the driver and opens it live or onto a file;
 * write then plays each chunk and close ends playback. The first failure during playback sets a
 * flag that blocks further writes until the next open, and its text stays available as the reason.
 */
#include "AoSoundDriver.h"

#include <ao/ao.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// libao and the sound systems under it (ALSA above all) print their own
// diagnostics while they probe for a device; the driver says in one line
// what went wrong instead.  Standard error is muted for the probe only.
class MutedStderr {
public:
    // Descriptor 2 is duplicated before it is redirected, so the destructor can put it back. The
    // extra /dev/null descriptor can go at once, because descriptor 2 keeps the file open.
    MutedStderr() : saved(::dup(2)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~MutedStderr() {
        // Without a saved copy the constructor redirected nothing, so there is nothing to restore.
        if (saved < 0) return;
        ::dup2(saved, 2);
        ::close(saved);
    }

private:
    MutedStderr(const MutedStderr&) = delete;
    MutedStderr& operator=(const MutedStderr&) = delete;
    int saved;
};

std::string openFailure(int err, const std::string& driverName, const std::string& file) {
    switch (err) {
        case AO_ENODRIVER:
            return driverName.empty() ? "no sound device found" : "libao has no driver named " + driverName;
        case AO_EOPENDEVICE:
            return driverName.empty() ? "no sound device can be opened"
                                      : "the " + driverName + " device cannot be opened";
        case AO_EOPENFILE:
            return "cannot write " + file;
        case AO_EBADFORMAT:
            return "the sound device cannot play 16-bit mono audio";
        default:
            return "the sound device cannot be opened (libao error " + std::to_string(err) + ")";
    }
}

}  // namespace

AoSoundDriver::~AoSoundDriver() {
    close();
    if (started) ao_shutdown();
}

bool AoSoundDriver::open(unsigned samplingRate, const std::string& driverName, const std::string& file) {
    close();
    failed = false;
    dataBytes = 0;
    why.clear();
    ao_sample_format format = {};
    format.bits = 16;
    format.rate = static_cast<int>(samplingRate);
    format.channels = 1;
    format.byte_format = AO_FMT_LITTLE;
    // Lives until open returns, so each return path below restores standard error.
    MutedStderr mute;
    // Done once per object however often open is called, and matched by the single ao_shutdown in
    // the destructor.
    if (!started) ao_initialize();
    started = true;
    const int id = driverName.empty() ? ao_default_driver_id() : ao_driver_id(driverName.c_str());
    if (id < 0) {
        why = openFailure(AO_ENODRIVER, driverName, file);
        return false;
    }
    const ao_info* info = ao_driver_info(id);
    // Only file drivers use the file argument; a live driver ignores it.
    const bool toFile = info != nullptr && info->type == AO_TYPE_FILE;
    if (toFile && file.empty()) {
        why = "libao's " + driverName + " driver writes a file: set ETTS_AO_FILE";
        return false;
    }
    ao_option* options = nullptr;
    ao_append_option(&options, "quiet", "");
    // libao reports why an open failed through errno. It is cleared first so that an older error
    // is not taken for this one, and copied before ao_free_options can change it.
    errno = 0;
    device = toFile ? ao_open_file(id, file.c_str(), 1, &format, options) : ao_open_live(id, &format, options);
    const int err = errno;
    ao_free_options(options);
    if (device == nullptr) {
        why = openFailure(err, driverName, file);
        return false;
    }
    return true;
}

int AoSoundDriver::write(char* buff, size_t, size_t buff_size) {
    if (device == nullptr || failed) return 0;
    // ao_play takes a 32-bit count; the engine's chunks are far smaller.
    if (buff_size > 0 && ao_play(device, buff, static_cast<uint_32>(buff_size)) == 0) {
        failed = true;
        why = "the sound device stopped playing";
        return 0;
    }
    dataBytes += buff_size;
    return 1;
}

bool AoSoundDriver::close() {
    // ao_close returns 0 on failure. The failed check comes last, so the device is closed even
    // after a playing error, whose reason is then kept.
    if (device != nullptr && ao_close(device) == 0 && !failed) {
        failed = true;
        why = "the sound device stopped playing";
    }
    device = nullptr;
    return !failed;
}
