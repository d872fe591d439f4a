// What start-up costs: InitHTS's facade call (jniinit) against its parts, on
// the demo data and on a data directory with a dictionary of 300,000 stems.
// Side by side in one run: the voice load alone (the engine's own, and the
// wrapper's init with its check), decompressing both dictionaries as zcat
// does, loading them, and the whole jniinit, which loads the voice and the
// dictionaries side by side and should cost little more than the voice.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "HTSEng.h"
#include "HTS_engine.h"
#include "LispAna.h"
#include "nivo_tts.h"
#include "test_support.h"

namespace {

const std::string kDemo = ETTS_DEMO_DATA;

// The demo voice beside 300,000 stems and 3,000 formatives, made once.
const std::string& bigData() {
    static const std::string dir = [] {
        const std::string d = std::filesystem::temp_directory_path().string() + "/etts-bench-init";
        std::filesystem::create_directories(d);
        test_support::writeFile(d + "/stems.gzxt", test_support::gzipBytes(test_support::stemsText(300000, 3)));
        test_support::writeFile(d + "/format.gzxt", test_support::gzipBytes(test_support::formsText(3000, 4)));
        std::filesystem::copy_file(kDemo + "/vork.htsvoice", d + "/vork.htsvoice",
                                   std::filesystem::copy_options::overwrite_existing);
        return d;
    }();
    return dir;
}

const std::string& dataDir(const benchmark::State& state) {
    return state.range(0) == 0 ? kDemo : bigData();
}

void labelled(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "demo data" : "300,000 stems");
}

// The engine alone, without the check.
void BM_VoiceLoadAlone(benchmark::State& state) {
    HTSEng eng;
    std::string name = kDemo + "/vork.htsvoice";
    char* voices[] = {name.data()};
    for (auto _ : state)
        if (HTS_Engine_load(&eng.getHtsEngine(), voices, 1) != TRUE) state.SkipWithError("the engine refused the demo voice");
}
BENCHMARK(BM_VoiceLoadAlone)->Unit(benchmark::kMillisecond);

// The wrapper's init: the voice check, then the engine's load.
void BM_VoiceInit(benchmark::State& state) {
    HTSEng eng;
    for (auto _ : state)
        if (eng.init(kDemo) != 1) state.SkipWithError("init failed");
}
BENCHMARK(BM_VoiceInit)->Unit(benchmark::kMillisecond);

// zcat of both dictionaries, the bytes dropped.
void BM_ZcatDictionaries(benchmark::State& state) {
    const std::string dir = dataDir(state);
    char buf[1 << 16];
    for (auto _ : state) {
        size_t total = 0;
        for (const char* f : {"/stems.gzxt", "/format.gzxt"}) {
            gzFile in = gzopen((dir + f).c_str(), "rb");
            if (!in) {
                state.SkipWithError("a dictionary cannot be opened");
                return;
            }
            for (int n; (n = gzread(in, buf, sizeof buf)) > 0;) total += static_cast<size_t>(n);
            gzclose(in);
        }
        benchmark::DoNotOptimize(total);
    }
    labelled(state);
}
BENCHMARK(BM_ZcatDictionaries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DictionaryLoad(benchmark::State& state) {
    const std::string dir = dataDir(state);
    LispAna ana;
    for (auto _ : state)
        if (!ana.load(dir)) state.SkipWithError("the dictionaries did not load");
    labelled(state);
}
BENCHMARK(BM_DictionaryLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InitHTS(benchmark::State& state) {
    const std::string dir = dataDir(state);
    Nivo_tts tts;
    for (auto _ : state)
        if (!tts.jniinit(dir.c_str())) state.SkipWithError("jniinit failed");
    labelled(state);
}
BENCHMARK(BM_InitHTS)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
