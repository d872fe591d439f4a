// One request on the Java path without a JVM: the facade loads the demo data
// and speaks a text into a sound driver, chunk by chunk.  Small enough to run
// under valgrind in CI, where it stands for the service's request path.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "SoundDriver.h"
#include "nivo_tts.h"

namespace {

class CollectingDriver : public SoundDriver {
public:
    int write(char* buff, size_t, size_t buff_size) override {
        chunkSizes.push_back(buff_size);
        bytes.append(buff, buff_size);
        return 1;
    }
    std::vector<size_t> chunkSizes;
    std::string bytes;
};

TEST(Request, TextIsSpokenInChunksAndTheSameTextGivesTheSameSamples) {
    Nivo_tts tts;
    tts.jniinit(ETTS_DEMO_DATA);
    // Latin-9, as the entry point hands it on: "Tere, maailm! Kuidas läheb?"
    const char* text = "Tere, maailm! Kuidas l\xe4heb?";
    CollectingDriver first, second;
    tts.jnisynt(text, first, 1000);
    tts.jnisynt(text, second, 1000);
    ASSERT_FALSE(first.bytes.empty());
    EXPECT_EQ(first.bytes.size() % 2, 0u);
    // Two sentences: each may end in one short chunk, every other chunk is full.
    size_t shortChunks = 0;
    for (size_t n : first.chunkSizes) {
        EXPECT_LE(n, 1000u);
        shortChunks += n < 1000 ? 1 : 0;
    }
    EXPECT_LE(shortChunks, 2u);
    EXPECT_TRUE(first.bytes == second.bytes);
}

}  // namespace
