/*
 * Redraws a one-line progress display on a terminal stream as sentences finish, and wipes it on
 * erase() or destruction, so the terminal stream must still be open when the object goes.
 */
#include "PrtProgress.h"

#include "RawSoundDriver.h"
#include "ibTextStream.h"

namespace {

// "A few sentences": fewer than this many finish without a display.
const long FIRST_SHOWN = 4;
const std::chrono::milliseconds REDRAW(200);

}  // namespace

PrtProgress::PrtProgress(FILE* tty, const ibTextStream* input, const RawSoundDriver* audio, unsigned samplingRate,
                         long long bytesBefore)
    : tty(tty), input(input), audio(audio), rate(samplingRate), bytesBefore(bytesBefore) {}

PrtProgress::~PrtProgress() {
    erase();
}

void PrtProgress::doCloseFile() {
    ++sentences;
    const Clock::time_point now = Clock::now();
    // shown is false before the first draw and after erase(), so the fourth sentence draws at once
    // and later ones wait for REDRAW.
    if (sentences < FIRST_SHOWN || (shown && now - drawn < REDRAW)) return;
    drawn = now;
    shown = true;
    const double elapsed = std::chrono::duration<double>(now - start).count();
    // Two bytes a sample: 32000 bytes at a rate of 16000 are 1.0 s. Null audio or a zero rate
    // gives 0, which also skips the division by seconds below.
    const double seconds = audio && rate ? static_cast<double>(audio->bytesWritten() / 2) / rate : 0.0;
    std::fprintf(tty, "\r\033[Ketts: %ld sentences", sentences);
    if (input) std::fprintf(tty, ", %.1f kB read", static_cast<double>(bytesBefore + input->bytesRead()) / 1000.0);
    if (seconds > 0) std::fprintf(tty, ", %.1f s of audio, %.2fx real time", seconds, elapsed / seconds);
    std::fflush(tty);
}

void PrtProgress::erase() {
    if (!shown) return;
    std::fputs("\r\033[K", tty);
    std::fflush(tty);
    shown = false;
}
