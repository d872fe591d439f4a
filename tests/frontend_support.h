#ifndef ETTS_FRONTEND_SUPPORT_H
#define ETTS_FRONTEND_SUPPORT_H

// The front end without the facade, shared by the normalization test and
// its benchmark.  Free of GoogleTest.

#include <string>

#include "PrintMan.h"
#include "Printer.h"
#include "Tokenizer.h"
#include "Utterance.h"
#include "ibNormalize.h"
#include "ibString.h"

namespace frontend_support {

/* scanText: scans the Latin-9 text into sentence trees walked by printer (not owned), through the normalization stage
   when normalize is set; the scanner's trace goes to standard output */
inline void scanText(const std::string& latin9, Printer& printer, bool normalize) {
    Utterance utt;
    PrintMan printMan;
    printMan.addPrinter(&printer);
    ibString input;
    input.setTextAND(latin9.c_str());
    ibNormalize normalized(input);
    Tokenizer::tokenize(normalize ? static_cast<InBuffer*>(&normalized) : &input, &utt, &printMan);
}

}  // namespace frontend_support

#endif
