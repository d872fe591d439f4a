// Fuzz target: the standard-input path.  The first two bytes choose the size
// of the scanner's working buffer (1 to 8192 bytes), so tokens and lines meet
// the block boundaries everywhere; the rest is the input stream, read line by
// line as the native driver reads standard input.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "ibStdin.h"
#include "nivo_tts.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietStdout();
    Nivo_tts::getAna().load(ETTS_DEMO_DATA);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int bufferSize = 1 + ((data[0] << 8 | data[1]) & 0x1FFF);
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    ibStdin input(stream, bufferSize);
    fuzz_support::runFrontEnd(input);
    return 0;
}
