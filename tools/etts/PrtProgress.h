#ifndef PRTPROGRESS_H
#define PRTPROGRESS_H

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>

#include "Printer.h"

class ibTextStream;

// A one-line progress display on a terminal, updated as sentences finish:
// sentences done, input read (with the share of the whole where the size of
// the input is known), audio made and how much faster than real time.  It
// appears only once a few sentences are done, so a short text shows nothing,
// and is erased at the end.
class PrtProgress : public Printer {
public:
    /* PrtProgress: draws on tty (not owned); input may be null (not owned, must outlive the printer); audioBytes
     * tells the PCM bytes made so far (empty: no audio); bytesBefore: input read before this input; totalBytes: the
     * size of all inputs, 0 when not known */
    PrtProgress(FILE* tty, const ibTextStream* input, std::function<size_t()> audioBytes, unsigned samplingRate,
                long long bytesBefore, long long totalBytes);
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
    std::function<size_t()> audioBytes;
    unsigned rate;
    long long bytesBefore;
    long long totalBytes;
    long sentences = 0;
    bool shown = false;
    Clock::time_point start = Clock::now();
    Clock::time_point drawn = start;
};

#endif
