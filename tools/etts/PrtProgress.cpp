/*
 * Redraws a single terminal line from doCloseFile, combining its own sentence count and clock with
 * figures pulled from the input and the audio callback. Missing sources simply drop their part of
 * the line.
 */
#include "PrtProgress.h"

#include <utility>

#include "ibTextStream.h"

namespace {

// "A few sentences": fewer than this many finish without a display.
const long FIRST_SHOWN = 4;
const std::chrono::milliseconds REDRAW(200);

}  // namespace

PrtProgress::PrtProgress(FILE* tty, const ibTextStream* input, std::function<size_t()> audioBytes,
                         unsigned samplingRate, long long bytesBefore, long long totalBytes)
    : tty(tty),
      input(input),
      audioBytes(std::move(audioBytes)),
      rate(samplingRate),
      bytesBefore(bytesBefore),
      totalBytes(totalBytes) {}

PrtProgress::~PrtProgress() {
    erase();
}

void PrtProgress::doCloseFile() {
    ++sentences;
    const Clock::time_point now = Clock::now();
    // The fourth sentence draws at once because nothing is shown yet; after that, draws are at
    // least 200 ms apart.
    if (sentences < FIRST_SHOWN || (shown && now - drawn < REDRAW)) return;
    drawn = now;
    shown = true;
    const double elapsed = std::chrono::duration<double>(now - start).count();
    // Two bytes make a sample: 320000 bytes at 16000 Hz are 160000 samples, or 10 s.
    const double seconds = audioBytes && rate ? static_cast<double>(audioBytes() / 2) / rate : 0.0;
    std::fprintf(tty, "\r\033[Ketts: %ld sentences", sentences);
    if (input) {
        const long long read = bytesBefore + input->bytesRead();
        std::fprintf(tty, ", %.1f kB read", static_cast<double>(read) / 1000.0);
        // The share is left out when more was read than the stated total, so it cannot pass 100%.
        if (totalBytes > 0 && read <= totalBytes) std::fprintf(tty, " (%lld%%)", read * 100 / totalBytes);
    }
    if (seconds > 0 && elapsed > 0) {
        // Playing keeps to real time; writing a file runs far ahead of it.
        const double factor = seconds / elapsed;
        // 10 s of audio made in 4 s shows 2.5× faster; 10 s in 20 s gives a factor of 0.5, shown
        // as 2.0× slower.
        if (factor >= 1)
            std::fprintf(tty, ", %.1f s of audio, %.*f\u00d7 faster than real time", seconds, factor < 10 ? 1 : 0,
                         factor);
        else
            std::fprintf(tty, ", %.1f s of audio, %.1f\u00d7 slower than real time", seconds, 1 / factor);
    }
    std::fflush(tty);
}

void PrtProgress::erase() {
    if (!shown) return;
    std::fputs("\r\033[K", tty);
    std::fflush(tty);
    shown = false;
}
