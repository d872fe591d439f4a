#include "PrtLabOut.h"

#include <cstring>

#include "OutFile.h"

PrtLabOut::PrtLabOut(OutFile& out, bool speak) : out(out), speak(speak) {}

void PrtLabOut::printLines() {
    for (const char* line : labs) out.write(line, std::strlen(line));
    // Each sentence is out before its audio starts, for a reader that follows along.
    out.flush();
    if (speak) PrtLab::printLines();
}
