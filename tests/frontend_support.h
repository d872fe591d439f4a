#ifndef ETTS_FRONTEND_SUPPORT_H
#define ETTS_FRONTEND_SUPPORT_H

// The front end without the facade, shared by the normalization and
// character-reading tests, the sentence labels of the phrase tests and their
// benchmarks.  Free of GoogleTest.

#include <iostream>
#include <string>

#include "PrintMan.h"
#include "Printer.h"
#include "Tokenizer.h"
#include "Utf8Decoder.h"
#include "Utterance.h"
#include "ibNormalize.h"
#include "ibString.h"
#include "nivo_tts.h"

namespace frontend_support {

/* L9: the Latin-9 bytes of UTF-8 text, as the driver's decoder makes them (a character outside Latin-9 is 0xA2) */
inline std::string L9(const std::string& utf8) {
    Utf8Decoder decoder;
    std::string out;
    decoder.decode(utf8.data(), utf8.size(), out);
    decoder.finish(out);
    return out;
}

/* scanText: scans the Latin-9 text into sentence trees walked by printer (not owned), through the normalization stage
   when normalize is set, with the scanner's trace on trace (null: none) */
inline void scanText(const std::string& latin9, Printer& printer, bool normalize, std::ostream* trace) {
    Utterance utt{&Nivo_tts::getAna()};
    PrintMan printMan;
    printMan.addPrinter(&printer);
    ibString input;
    input.setTextAND(latin9.c_str());
    ibNormalize normalized(input);
    normalized.setAnalyser(&Nivo_tts::getAna());
    Tokenizer::tokenize(normalize ? static_cast<InBuffer*>(&normalized) : &input, &utt, &printMan, trace);
}

/* scanText: the same with the scanner's trace on standard output */
inline void scanText(const std::string& latin9, Printer& printer, bool normalize) {
    scanText(latin9, printer, normalize, &std::cout);
}

}  // namespace frontend_support

#endif
