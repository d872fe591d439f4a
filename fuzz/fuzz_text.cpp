// Fuzz target: text through the whole front end, as the Java path gives it
// (Latin-9 bytes -> scanner -> sentence tree with the demo dictionaries ->
// label lines).  The first byte holds the front end's options, so that a
// corpus stays valid when options are added: bit 0 turns text normalization
// on (numbers, symbols and abbreviations read aloud); bit 1 says the text is
// UTF-8, converted as the driver converts it (characters outside Latin-9 read
// by name when normalizing); bit 2 reads the text as an SSML document (UTF-8
// whatever bit 1 says) whose segments go through the front end one after
// another; bits 3 and 4 are the punctuation level said by name while
// normalizing (none, some, most, all); the rest is the text.  The spans of an
// SSML document's segments must lie in the document, in order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SsmlReader.h"
#include "Utf8Decoder.h"
#include "fuzz_support.h"
#include "ibNormalize.h"
#include "ibPunctuation.h"
#include "ibString.h"
#include "nivo_tts.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietStdout();
    Nivo_tts::getAna().load(ETTS_DEMO_DATA);
    return 0;
}

namespace {

void readText(const std::string& text, bool normalize, PunctuationReader::Level punctuation) {
    ibString input;
    input.setText(text);
    if (normalize) {
        ibNormalize normalized(input);
        normalized.setAnalyser(&Nivo_tts::getAna());
        ibPunctuation punctuated(normalized, PunctuationReader::marksOf(punctuation));
        fuzz_support::runFrontEnd(punctuated);
    } else {
        fuzz_support::runFrontEnd(input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool normalize = data[0] & 1;
    const auto punctuation = static_cast<PunctuationReader::Level>((data[0] >> 3) & 3);
    if (data[0] & 4) {
        SsmlReader reader(normalize);
        std::vector<SpeechSegment> segments;
        reader.read(text.data(), text.size(), segments);
        for (const SpeechSegment& s : segments) {
            // Every byte of a segment comes from the document, in order.
            size_t last = 0;
            for (size_t i = 0; i < s.text.size(); ++i) {
                const Span from = s.spans.span(i, i + 1);
                if (from.begin > from.end || from.end > text.size() || from.begin < last) std::abort();
                last = from.begin;
            }
            readText(s.text, normalize, punctuation);
        }
        return 0;
    }
    if (data[0] & 2) {
        std::string latin9;
        Utf8Decoder::toLatin9(text.data(), text.size(), normalize, latin9);
        // A name and two spaces at most for each code point, and no code point is shorter than a byte.
        if (latin9.size() > text.size() * 256) std::abort();
        text.swap(latin9);
    }
    readText(text, normalize, punctuation);
    return 0;
}
