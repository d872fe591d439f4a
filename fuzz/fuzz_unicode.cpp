// Fuzz target: reading text outside Latin-9 by name (UnicodeReader) on its
// own, without the front end behind it, so that inputs run fast.  The input
// is UTF-8 text; the first byte is the block size (1 to 256) in which it is
// also fed, as the driver reads its input.  Aborts when the text read in
// blocks differs from the text read whole, when the same text as UTF-16 (as
// Java gives it) reads otherwise, or when the output outgrows its bound.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "UnicodeReader.h"
#include "Utf8Decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t block = static_cast<size_t>(data[0]) + 1;
    Utf8Decoder decoder;
    std::u32string cps;
    decoder.decode(reinterpret_cast<const char*>(data) + 1, size - 1, cps);
    decoder.finish(cps);

    std::string whole;
    UnicodeReader::convert(cps.data(), cps.size(), whole);
    // A name and two spaces at most for each code point.
    if (whole.size() > cps.size() * 256) std::abort();

    UnicodeReader reader;
    std::string blocks;
    for (size_t i = 0; i < cps.size(); i += block)
        reader.put(cps.data() + i, cps.size() - i < block ? cps.size() - i : block, blocks);
    reader.finish(blocks);
    if (blocks != whole) std::abort();

    std::u16string units;
    for (char32_t c : cps) {
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    std::string java;
    UnicodeReader::convertUtf16(reinterpret_cast<const unsigned short*>(units.data()), units.size(), java);
    if (java != whole) std::abort();
    return 0;
}
