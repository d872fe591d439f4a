// How fast a stop ends a request, as the Java service sees it: a request of a
// long paragraph runs on a thread of its own, the stop comes from another
// thread at a random moment, and the time from the stop to the request's
// return is measured, 50 times.  Peers in the same run: the whole unstopped
// request and the gap between two chunks of it; and the same for two
// sentences near the length limit, one with commas and one without, 200
// stops phrase by phrase and 50 in whole sentences.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "EttsGlobals.h"
#include "SoundDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

// Latin-9 in octal: ä 344, õ 365, ü 374.
const char* const kParagraph =
    "Eesti keel on l\344\344nemeresoome keel, mida r\344\344gib emakeelena umbes miljon inimest. "
    "Kirjakeel p\365hineb p\365hjaeesti murretel, aga l\365unaeesti murded on omap\344rased ja vanad. "
    "Kas sa tuled homme, kui ilm on ilus, meiega mere\344\344rde jalutama? "
    "Hommikul paistis p\344ike, p\344eval tuli pilvi juurde, \365htul sadas vihma ja tuul oli tugev. "
    "Raamatukogu on avatud esmasp\344evast reedeni kella k\374mnest kuueni, laup\344eval l\374hemalt. "
    "Mina olen arvuti ja loen teksti ette, s\365na s\365na haaval, lause lause haaval. "
    "Linna serval seisab vana maja, mille aias kasvavad \365unapuud, ploomipuud ja s\365strap\365\365sad. "
    "Head p\344eva ja n\344gemist!";
// Near the 500-byte limit of a sentence: with pauses inside, and without.
const char* const kLongSentences =
    "Kui me eile \365htul linnast koju s\365itsime, hakkas sadama tugevat vihma, tuul murdis teeservas mitu vana "
    "puud ja elekter kadus kogu k\374las, nii et pidime k\374\374nlavalgel \365htust s\366\366ma, raadiost "
    "uudiseid kuulama ja ootama, millal remondimehed j\344lle voolu tagasi annavad, sest ilma selleta ei saanud me "
    "isegi teed keeta ega telefoni laadida, ning alles hilja \366\366sel, kui k\365ik juba magasid, s\374ttisid "
    "tuled uuesti ja k\374lmkapp hakkas j\344lle vaikselt surisema. "
    "Mina olen arvuti ja loen teksti ette s\365na s\365na haaval ja lause lause haaval ning kui lause on v\344ga "
    "pikk siis loen seda ikka edasi kuni l\365ppu j\365uan ja alles siis hakkan j\344rgmist lugema sest nii on "
    "kokku lepitud ja nii peab see olema ka homme ja \374lehomme ja veel p\344rast seda kui keegi midagi muud "
    "ei \374tle ega k\374si ja keegi ei vajuta nuppu mis k\365ne peatab enne kui lause l\365ppeb.";
const size_t kChunk = 4096;  // what Android's SynthesisCallback.getMaxBufferSize() allows and more

// Notes when each chunk came, without allocating on the audio path.
class TimingDriver : public SoundDriver {
public:
    TimingDriver() { arrivals.reserve(4096); }
    int write(char*, size_t, size_t) override {
        if (arrivals.size() < arrivals.capacity()) arrivals.push_back(Clock::now());
        return 1;
    }
    std::vector<Clock::time_point> arrivals;
};

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

bool loaded() {
    static const bool ok = [] {
        etts.jniinit(ETTS_DEMO_DATA);
        return etts.getSampleRate() > 0;
    }();
    return ok;
}

void BM_WholeParagraph(benchmark::State& state) {
    if (!loaded()) return state.SkipWithError("no voice");
    std::vector<double> gaps;
    for (auto _ : state) {
        TimingDriver d;
        etts.jnisynt(kParagraph, d, kChunk);
        for (size_t i = 1; i < d.arrivals.size(); ++i) gaps.push_back(ms(d.arrivals[i] - d.arrivals[i - 1]));
    }
    std::sort(gaps.begin(), gaps.end());
    if (!gaps.empty()) state.counters["chunk_gap_median_ms"] = gaps[gaps.size() / 2];
}
BENCHMARK(BM_WholeParagraph)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StopToReturn(benchmark::State& state, const char* text, bool phrases, int stops) {
    if (!loaded()) return state.SkipWithError("no voice");
    etts.setPhraseStreaming(phrases);
    TimingDriver probe;
    const auto p0 = Clock::now();
    etts.jnisynt(text, probe, kChunk);
    const double wholeMs = ms(Clock::now() - p0);
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> when(0.05 * wholeMs, 0.85 * wholeMs);
    std::vector<double> latencies;
    size_t lateChunksMax = 0;
    for (auto _ : state) {
        latencies.clear();
        while (latencies.size() < static_cast<size_t>(stops)) {
            TimingDriver d;
            Clock::time_point returned;
            std::thread request([&] {
                etts.jnisynt(text, d, kChunk);
                returned = Clock::now();
            });
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(when(rnd)));
            const auto stopAt = Clock::now();
            etts.stop();
            const auto stopReturned = Clock::now();
            request.join();
            if (returned < stopAt) continue;  // over before the stop: not a stop in the middle
            latencies.push_back(ms(returned - stopAt));
            lateChunksMax = std::max<size_t>(
                lateChunksMax,
                static_cast<size_t>(std::count_if(d.arrivals.begin(), d.arrivals.end(),
                                                  [&](Clock::time_point t) { return t > stopReturned; })));
        }
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["stops"] = static_cast<double>(latencies.size());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    state.counters["max_ms"] = latencies.back();
    state.counters["chunks_after_stop_max"] = static_cast<double>(lateChunksMax);
    state.counters["whole_request_ms"] = wholeMs;
    etts.setPhraseStreaming(true);
}
BENCHMARK_CAPTURE(BM_StopToReturn, paragraph, kParagraph, true, 50)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_StopToReturn, paragraph_whole_sentences, kParagraph, false, 50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_StopToReturn, near_limit, kLongSentences, true, 200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_StopToReturn, near_limit_whole_sentences, kLongSentences, false, 50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The scanner traces every token on standard output; the report goes to
    // standard error instead, and the trace nowhere.
    std::fflush(stdout);
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    benchmark::ConsoleReporter report;
    report.SetOutputStream(&std::cerr);
    report.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    return 0;
}
