#ifndef PRTLABOUT_H
#define PRTLABOUT_H

#include "PrtLab.h"

class OutFile;

// The label printer that also writes every sentence's label lines, as the
// label files hold them, to an output (the driver's --labels).  It speaks
// the lines too only when asked, so looking at labels costs no synthesis.
class PrtLabOut : public PrtLab {
public:
    /* PrtLabOut: writes to out (not owned, must outlive the printer); speak: hand the lines on to the engine */
    PrtLabOut(OutFile& out, bool speak);

    /* printLines: writes the sentence's lines, then synthesizes them when speaking */
    void printLines() override;

private:
    OutFile& out;
    bool speak;
};

#endif
