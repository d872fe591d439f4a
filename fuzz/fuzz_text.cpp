// Fuzz target: text through the whole front end, as the Java path gives it
// (Latin-9 bytes -> scanner -> sentence tree with the demo dictionaries ->
// label lines).  The first byte holds the front end's options, so that a
// corpus stays valid when options are added: bit 0 turns text normalization
// on (numbers, symbols and abbreviations read aloud), bit 1 reads the text as
// an SSML document (UTF-8) whose segments go through the front end one after
// another; the rest is the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "ibNormalize.h"
#include "SsmlReader.h"
#include "ibString.h"
#include "nivo_tts.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietStdout();
    Nivo_tts::getAna().load(ETTS_DEMO_DATA);
    return 0;
}

namespace {

void readText(const std::string& text, bool normalize) {
    ibString input;
    input.setText(text);
    if (normalize) {
        ibNormalize normalized(input);
        fuzz_support::runFrontEnd(normalized);
    } else {
        fuzz_support::runFrontEnd(input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 2) {
        SsmlReader reader;
        std::vector<SpeechSegment> segments;
        reader.read(text.data(), text.size(), segments);
        for (const SpeechSegment& s : segments) readText(s.text, data[0] & 1);
    } else {
        readText(text, data[0] & 1);
    }
    return 0;
}
