#ifndef ETTS_FUZZ_SUPPORT_H
#define ETTS_FUZZ_SUPPORT_H

// What the fuzz targets share: a quiet standard output and one front-end run.

#include <cstdio>

#include "InBuffer.h"
#include "PrintMan.h"
#include "PrtLab.h"
#include "Tokenizer.h"
#include "Utterance.h"

namespace fuzz_support {

/* quietStdout: sends standard output (the scanner's trace, the input hooks) to /dev/null, so a run
   measures the front end and not the terminal */
inline void quietStdout() {
    if (!std::freopen("/dev/null", "w", stdout)) std::fclose(stdout);
}

/* runFrontEnd: scans input into a sentence tree and builds every label line of every finished sentence;
   the label printer has no engine, so nothing is synthesized; the scanner's result */
inline int runFrontEnd(InBuffer& input) {
    Utterance utt;
    PrintMan printMan;
    PrtLab prtLab;
    printMan.addPrinter(&prtLab);
    return Tokenizer::tokenize(&input, &utt, &printMan);
}

}  // namespace fuzz_support

#endif
