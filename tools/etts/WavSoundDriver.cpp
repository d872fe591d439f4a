#include "WavSoundDriver.h"

#include <cstdint>

namespace {

// The data size of a stream whose length is not known yet: eSpeak NG's, which
// players read as "to the end" without the warning that 0xFFFFFFFF gets from
// sox ("Premature EOF"), since the RIFF size 36 bytes above it still fits.
const uint32_t UNKNOWN = 0x7FFFF000u;

void putLE(unsigned char* p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The 44-byte header of a canonical PCM WAV file; dataBytes UNKNOWN gives
// the streaming header.
void makeHeader(unsigned char h[44], unsigned rate, uint32_t dataBytes) {
    const unsigned channels = 1, bits = 16;
    const unsigned char tags[] = "RIFF....WAVEfmt ";
    for (int i = 0; i < 16; ++i) h[i] = tags[i];
    putLE(h + 4, 36 + dataBytes, 4);
    putLE(h + 16, 16, 4);  // fmt chunk size
    putLE(h + 20, 1, 2);   // PCM
    putLE(h + 22, channels, 2);
    putLE(h + 24, rate, 4);
    putLE(h + 28, rate * channels * bits / 8, 4);  // byte rate
    putLE(h + 32, channels * bits / 8, 2);         // block align
    putLE(h + 34, bits, 2);
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    putLE(h + 40, dataBytes, 4);
}

}  // namespace

WavSoundDriver::~WavSoundDriver() {
    close();
}

bool WavSoundDriver::open(const std::string& path, unsigned samplingRate) {
    rate = samplingRate;
    return open(path);
}

bool WavSoundDriver::open(const std::string& path) {
    if (!RawSoundDriver::open(path)) return false;
    unsigned char header[44];
    makeHeader(header, rate, UNKNOWN);
    return out.write(header, sizeof header);
}

bool WavSoundDriver::close() {
    if (out.seekable() && !out.failed()) {
        // Sizes beyond 4 GiB cannot be said; the largest value then means
        // "to the end of the file".
        const uint32_t size = dataBytes > UNKNOWN - 36 ? UNKNOWN : static_cast<uint32_t>(dataBytes);
        unsigned char header[44];
        makeHeader(header, rate, size);
        out.rewrite(0, header, sizeof header);
    }
    return RawSoundDriver::close();
}
