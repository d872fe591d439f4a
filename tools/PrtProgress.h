#ifndef PRTPROGRESS_H
#define PRTPROGRESS_H

#include <chrono>
#include <cstdio>

#include "Printer.h"

class ibTextStream;
class RawSoundDriver;

// A one-line progress display on a terminal, updated as sentences finish:
// sentences done, input read, audio written and the real-time factor.  It
// appears only once a few sentences are done, so a short text shows nothing,
// and is erased at the end.
class PrtProgress : public Printer {
public:
    /* PrtProgress: draws on tty (not owned); input and audio may be null (not owned, must outlive the printer);
     * bytesBefore: input read before this input */
    PrtProgress(FILE* tty, const ibTextStream* input, const RawSoundDriver* audio, unsigned samplingRate,
                long long bytesBefore);
    /* ~PrtProgress: erases the line */
    ~PrtProgress() override;

    /* doCloseFile: one more sentence done; redraws at most a few times a second */
    void doCloseFile() override;
    /* erase: removes the line if it is shown */
    void erase();

private:
    typedef std::chrono::steady_clock Clock;

    FILE* tty;
    const ibTextStream* input;
    const RawSoundDriver* audio;
    unsigned rate;
    long long bytesBefore;
    long sentences = 0;
    bool shown = false;
    Clock::time_point start = Clock::now();
    Clock::time_point drawn = start;
};

#endif
