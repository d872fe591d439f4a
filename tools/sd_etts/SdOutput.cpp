#include "SdOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The HDLC-style escape of the audio payload: the server splits its input at
// newlines, so a newline byte (and the escape byte itself) travels as 0x7D
// followed by the byte with bit 5 flipped.
const char ESCAPE = 0x7d;
const char FLIP = 0x20;

bool bigEndianHost() {
    const uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 0;
}

void append(std::vector<char>& out, const char* text) {
    out.insert(out.end(), text, text + std::strlen(text));
}

}  // namespace

SdOutput::SdOutput(int fd) : fd(fd) {
    // Room for a chunk of a few thousand samples, escaped, without growing.
    buffer.reserve(32768);
}

void SdOutput::encodeAudio(const short* samples, size_t count, int rate, std::vector<char>& out) {
    char header[160];
    std::snprintf(header, sizeof header,
                  "705-bits=16\n705-num_channels=1\n705-sample_rate=%d\n705-num_samples=%zu\n705-big_endian=%d\n"
                  "705-AUDIO",
                  rate, count, bigEndianHost() ? 1 : 0);
    append(out, header);
    out.push_back('\0');
    const char* p = reinterpret_cast<const char*>(samples);
    const char* end = p + count * sizeof(short);
    for (; p < end; ++p) {
        if (*p == '\n' || *p == ESCAPE) {
            out.push_back(ESCAPE);
            out.push_back(static_cast<char>(*p ^ FLIP));
        } else {
            out.push_back(*p);
        }
    }
    append(out, "\n705 AUDIO\n");
}

bool SdOutput::flush() {
    const char* p = buffer.data();
    size_t left = buffer.size();
    while (left > 0 && !failed) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = true;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    buffer.clear();
    return !failed;
}

bool SdOutput::send(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock);
    if (failed) return false;
    buffer.insert(buffer.end(), text.begin(), text.end());
    return flush();
}

bool SdOutput::audio(const short* samples, size_t count, int rate) {
    std::lock_guard<std::mutex> guard(lock);
    if (failed) return false;
    encodeAudio(samples, count, rate, buffer);
    return flush();
}

bool SdOutput::mark(const char* name) {
    std::lock_guard<std::mutex> guard(lock);
    if (failed) return false;
    append(buffer, "700-");
    // A newline in the name (an SSML attribute may hold one) would end the line early.
    for (const char* c = name; *c; ++c) buffer.push_back(*c == '\n' || *c == '\r' ? ' ' : *c);
    append(buffer, "\n700 INDEX MARK\n");
    return flush();
}

bool SdOutput::gone() const {
    std::lock_guard<std::mutex> guard(lock);
    return failed;
}
