// What the voice check costs against what it guards: checking the demo voice,
// the engine's own load of it, and the wrapper's init, which does both.  Run
// side by side, so the check's share of an init reads straight off one run.
#include <benchmark/benchmark.h>

#include <string>

#include "HTSEng.h"
#include "HTSVoiceCheck.h"
#include "HTS_engine.h"

namespace {

const std::string kVoice = std::string(ETTS_DEMO_DATA) + "/vork.htsvoice";

void BM_VoiceCheck(benchmark::State& state) {
    for (auto _ : state) {
        std::string why = HTSVoiceCheck::check(kVoice);
        benchmark::DoNotOptimize(why);
        if (!why.empty()) state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_VoiceCheck)->Unit(benchmark::kMillisecond);

// The engine alone, on the wrapper's engine record, without the check.
void BM_EngineLoad(benchmark::State& state) {
    HTSEng eng;
    std::string name = kVoice;
    char* voices[] = {name.data()};
    for (auto _ : state)
        if (HTS_Engine_load(&eng.getHtsEngine(), voices, 1) != TRUE) state.SkipWithError("the engine refused the demo voice");
}
BENCHMARK(BM_EngineLoad)->Unit(benchmark::kMillisecond);

void BM_InitWithCheck(benchmark::State& state) {
    HTSEng eng;
    for (auto _ : state)
        if (eng.init(ETTS_DEMO_DATA) != 1) state.SkipWithError("init failed");
}
BENCHMARK(BM_InitWithCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
