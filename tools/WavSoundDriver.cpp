/*
 * Streams PCM into a file behind a 44-byte header whose sizes are known only at the end. open
 * writes the header with a data size of 0, write appends samples and counts them, and close goes
 * back to put the real sizes in. One failure flag, reset by open, makes write refuse further
 * chunks and close return false.
 */
#include "WavSoundDriver.h"

#include <cstdint>

namespace {

// Lowest byte first whatever the host's byte order: 16000 (0x3E80) in 4 bytes gives 80 3E 00 00.
void putLE(unsigned char* p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The 44-byte header of a canonical PCM WAV file.
void makeHeader(unsigned char h[44], unsigned rate, uint32_t dataBytes) {
    const unsigned channels = 1, bits = 16;
    const unsigned char tags[] = "RIFF....WAVEfmt ";
    for (int i = 0; i < 16; ++i) h[i] = tags[i];
    // The RIFF size leaves out its own 8 leading bytes, hence 44 - 8 = 36 plus the samples.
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
    close();
    file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    dataBytes = 0;
    failed = false;
    unsigned char header[44];
    makeHeader(header, samplingRate, 0);
    if (std::fwrite(header, 1, sizeof header, file) != sizeof header) failed = true;
    rate = samplingRate;
    return !failed;
}

int WavSoundDriver::write(char* buff, size_t, size_t buff_size) {
    if (!file || failed) return 0;
    if (std::fwrite(buff, 1, buff_size, file) != buff_size) {
        failed = true;
        return 0;
    }
    dataBytes += buff_size;
    return 1;
}

bool WavSoundDriver::close() {
    if (!file) return !failed;
    unsigned char header[44];
    makeHeader(header, rate, static_cast<uint32_t>(dataBytes));
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, file) != sizeof header)
        failed = true;
    // Buffered samples may reach the disk only here, so a failed fclose also counts as lost audio.
    if (std::fclose(file) != 0) failed = true;
    file = nullptr;
    return !failed;
}
