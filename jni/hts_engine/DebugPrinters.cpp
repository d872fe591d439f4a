#include "DebugPrinters.h"

#include "DebugDir.h"

DebugPrinters::DebugPrinters(DebugDir& dir) : dir(dir) {
    // The three share the directory, so it is opened (and a refusal said) once.
    lab.shareDirectory(&dir);
    lab.setOutPath(dir.getPath());
    mono.shareDirectory(&dir);
    mono.setOutPath(dir.getPath());
    seq.shareDirectory(&dir);
    seq.setOutPath(dir.getPath() + "000.txt");
}

DebugPrinters::~DebugPrinters() {
    dir.close();
}

void DebugPrinters::addTo(std::vector<Printer*>& printers) {
    printers.push_back(&lab);
    printers.push_back(&mono);
    printers.push_back(&seq);
}
