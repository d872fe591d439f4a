// What the audio cache of short utterances saves: for a letter, a digit and
// key names, the time from the request to its first chunk and to its end the
// first time the text is heard (synthesized, and recorded for the cache) and
// when it is heard again (played from the cache), side by side in one run,
// and whether both gave the same samples.  Medians of several runs, in
// milliseconds; the target is a repeat's first chunk at most 0.2 times the
// first rendering's.
//
//   bench_cache [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "EttsGlobals.h"
#include "SoundDriver.h"
#include "nivo_tts.h"

namespace {

using Clock = std::chrono::steady_clock;

const size_t kChunk = 4096;

struct Text {
    const char* name;
    const char* latin9;
};

const Text kTexts[] = {
    {"a", "a"},
    {"5", "5"},
    {"shift", "t\xf5stuklahv"},
    {"up", "nool \xfcles"},
};

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Notes when the first chunk came and keeps the bytes, in room reserved
// before the request.
class FirstChunkDriver : public SoundDriver {
public:
    FirstChunkDriver() { bytes.reserve(1 << 20); }
    int write(char* buff, size_t, size_t n) override {
        if (!got) first = Clock::now();
        got = true;
        bytes.append(buff, n);
        return 1;
    }
    bool got = false;
    Clock::time_point first;
    std::string bytes;
};

struct Heard {
    double first = 0, whole = 0;
    std::string bytes;
};

Heard request(const std::string& text) {
    FirstChunkDriver d;
    const auto t0 = Clock::now();
    etts.jnisynt(text.c_str(), d, kChunk);
    const auto t1 = Clock::now();
    return {d.got ? ms(d.first - t0) : 0, ms(t1 - t0), d.bytes};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    etts.jniinit(ETTS_DEMO_DATA);
    if (etts.getSampleRate() == 0) {
        std::fprintf(stderr, "no voice\n");
        return 1;
    }
    std::printf("medians of %d runs, ms; chunks of %zu bytes\n", runs, kChunk);
    std::printf("%-6s | %-17s | %-17s | %-12s | %s\n", "text", "first rendering", "heard again", "again/first",
                "samples");
    std::printf("%-6s | %8s %8s | %8s %8s | %12s |\n", "", "first", "all", "first", "all", "first chunk");
    bool allSame = true;
    for (const Text& t : kTexts) {
        std::vector<double> firstFirst, firstWhole, againFirst, againWhole;
        bool same = true;
        size_t samples = 0;
        for (int i = 0; i < runs; ++i) {
            etts.clearCache();
            const Heard fresh = request(t.latin9);
            const Heard again = request(t.latin9);
            same = same && !fresh.bytes.empty() && fresh.bytes == again.bytes;
            samples = fresh.bytes.size() / 2;
            firstFirst.push_back(fresh.first);
            firstWhole.push_back(fresh.whole);
            againFirst.push_back(again.first);
            againWhole.push_back(again.whole);
        }
        allSame = allSame && same;
        const double ratio = median(firstFirst) > 0 ? median(againFirst) / median(firstFirst) : 0;
        std::printf("%-6s | %8.3f %8.3f | %8.3f %8.3f | %12.3f | %s (%zu)\n", t.name, median(firstFirst),
                    median(firstWhole), median(againFirst), median(againWhole), ratio, same ? "identical" : "DIFFERENT",
                    samples);
    }
    return allSame ? 0 : 1;
}
