#ifndef DEBUGPRINTERS_H
#define DEBUGPRINTERS_H

#include <vector>

#include "PrtLab.h"
#include "PrtMonoLab.h"
#include "PrtPhSeq.h"

class DebugDir;
class Printer;

// The debug files of one request: a label file and a mono label file per
// sentence and the phone sequence file "000.txt", all made in one debug
// directory.  The directory is opened at the first file and closed with the
// printers, so that the next request walks its path again (it may have
// changed meanwhile).
class DebugPrinters {
public:
    /* DebugPrinters: printers writing into dir's path through dir (not owned, must outlive them) */
    explicit DebugPrinters(DebugDir& dir);
    /* ~DebugPrinters: closes dir */
    ~DebugPrinters();

    /* addTo: appends the three printers to printers, the label printer first */
    void addTo(std::vector<Printer*>& printers);
    /* labels: the label printer, which may also speak the lines it writes */
    PrtLab& labels() { return lab; }

private:
    DebugPrinters(const DebugPrinters&) = delete;
    DebugPrinters& operator=(const DebugPrinters&) = delete;

    DebugDir& dir;
    PrtLab lab;
    PrtMonoLab mono;
    PrtPhSeq seq;
};

#endif
