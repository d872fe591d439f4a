// Synthesis speed with the real voice: the engine alone on the label lines
// the pipeline makes, the wrapper streaming them through the audio module,
// and the whole request from text.  Reported as real-time factor (processing
// time / audio time, lower is faster) and, end to end, time to first chunk.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HTSEng.h"
#include "SoundDriver.h"
#include "HTSaudio.h"
#include "PrintMan.h"
#include "PrtLab.h"
#include "Tokenizer.h"
#include "Utterance.h"
#include "ibString.h"
#include "nivo_tts.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kText =
    "Tere, maailm! Kuidas läheb? Täna on ilus ilm, aga homme tuleb vihma. "
    "Mina olen arvuti ja räägin eesti keeles. Kõnesüntees loeb teksti ette, "
    "sõna sõna haaval, lause lause haaval. Head päeva ja nägemist!";
const double kRate = 16000.0;

// Counts the bytes and notes when the first chunk came.
class CountingDriver : public SoundDriver {
public:
    int write(char*, size_t, size_t buff_size) override {
        if (bytes == 0) first = Clock::now();
        bytes += buff_size;
        return 1;
    }
    size_t bytes = 0;
    Clock::time_point first;
};

// Keeps a copy of every sentence's label lines before the engine gets them.
class CapturingPrtLab : public PrtLab {
public:
    void printLines() override {
        std::vector<std::string> sentence;
        for (char* l : labs) sentence.emplace_back(l);
        if (!sentence.empty()) sentences.push_back(sentence);
        PrtLab::printLines();
    }
    std::vector<std::vector<std::string>> sentences;
};

// Latin-9 bytes of kText (its non-ASCII letters ä, õ, ü sit at their Latin-1 bytes).
std::string latin9Text() {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(kText); *p; ++p) {
        if (*p == 0xC3 && p[1]) {
            out += static_cast<char>(0xC0 | (p[1] & 0x3F));
            ++p;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out;
}

// The scanner traces every token on standard output; keep it out of the report.
class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        saved = dup(1);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            close(null);
        }
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, 1);
            close(saved);
        }
    }

private:
    int saved = -1;
};

struct Setup {
    Setup() {
        Nivo_tts::getAna().load(ETTS_DEMO_DATA);
        ok = eng.init(ETTS_DEMO_DATA) == 1;
        text = latin9Text();
        CapturingPrtLab lab;
        run(lab, nullptr, 0);
        sentences = lab.sentences;
    }
    // One request as the facade makes it, with `lab` feeding the engine.
    void run(PrtLab& lab, SoundDriver* driver, size_t chunk) {
        Utterance utt{&Nivo_tts::getAna()};
        PrintMan pm;
        lab.setHTSeng(&eng);
        eng.setCalback(driver, chunk);
        pm.addPrinter(&lab);
        ibString in;
        in.setTextAND(text.c_str());
        QuietStdout quiet;
        Tokenizer::tokenize(&in, &utt, &pm);
        eng.setCalback(nullptr, 0);
    }
    HTSEng eng;
    bool ok = false;
    std::string text;
    std::vector<std::vector<std::string>> sentences;
};

Setup& setup() {
    static Setup s;
    return s;
}

struct Lines {
    explicit Lines(std::vector<std::string> l) : lines(std::move(l)) {
        for (auto& s : lines) ptrs.push_back(&s[0]);
    }
    std::vector<std::string> lines;
    std::vector<char*> ptrs;
};

void reportRtf(benchmark::State& state, double seconds, size_t samples) {
    if (samples == 0) return;
    state.counters["rtf"] = seconds / (samples / kRate);
    state.counters["audio_s"] = samples / kRate / state.iterations();
}

void BM_EngineAlone(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok || s.sentences.empty()) return state.SkipWithError("no voice or no label lines");
    HTS_Engine e;
    std::memset(&e, 0, sizeof e);
    HTS_Engine_initialize(&e);
    std::string path = std::string(ETTS_DEMO_DATA) + "/vork.htsvoice";
    char* voices[] = {&path[0]};
    HTS_Engine_load(&e, voices, 1);
    // The engine gets the lines as the library hands them over: without
    // their line feed, so it picks the same models.
    std::vector<Lines> all;
    for (auto l : s.sentences) {
        for (auto& line : l)
            if (!line.empty() && line.back() == '\n') line.pop_back();
        all.emplace_back(l);
    }
    size_t samples = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (auto& l : all) {
            HTS_Engine_synthesize_from_strings(&e, l.ptrs.data(), l.ptrs.size());
            samples += HTS_Engine_get_nsamples(&e);
            HTS_Engine_refresh(&e);
        }
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    reportRtf(state, seconds, samples);
    HTS_Engine_clear(&e);
    EttsAudio_release_interface(&e.audio);
}
BENCHMARK(BM_EngineAlone)->Unit(benchmark::kMillisecond);

// The engine's own time for the first sentence: the least any request can
// take before its first chunk, to set against first_chunk_ms of BM_EndToEnd.
void BM_EngineFirstSentence(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok || s.sentences.empty()) return state.SkipWithError("no voice or no label lines");
    Lines first(s.sentences.front());
    CountingDriver driver;
    s.eng.setCalback(&driver, 4096);
    for (auto _ : state) s.eng.synt(first.ptrs.data(), first.ptrs.size());
    s.eng.setCalback(nullptr, 0);
}
BENCHMARK(BM_EngineFirstSentence)->Unit(benchmark::kMillisecond);

void BM_WrapperStreaming(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok || s.sentences.empty()) return state.SkipWithError("no voice or no label lines");
    std::vector<Lines> all;
    for (const auto& l : s.sentences) all.emplace_back(l);
    CountingDriver driver;
    s.eng.setCalback(&driver, static_cast<size_t>(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (auto& l : all) s.eng.synt(l.ptrs.data(), l.ptrs.size());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    s.eng.setCalback(nullptr, 0);
    reportRtf(state, seconds, driver.bytes / 2);
}
BENCHMARK(BM_WrapperStreaming)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_EndToEnd(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok) return state.SkipWithError("no voice");
    size_t samples = 0;
    double seconds = 0, firstChunk = 0;
    for (auto _ : state) {
        CountingDriver driver;
        PrtLab lab;
        auto t0 = Clock::now();
        s.run(lab, &driver, 4096);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (driver.bytes) firstChunk += std::chrono::duration<double>(driver.first - t0).count();
        samples += driver.bytes / 2;
    }
    reportRtf(state, seconds, samples);
    state.counters["first_chunk_ms"] = 1000.0 * firstChunk / state.iterations();
}
BENCHMARK(BM_EndToEnd)->Unit(benchmark::kMillisecond);

// Counts the word and sentence events too: a read-along consumer.
class EventCountingDriver : public CountingDriver {
public:
    bool wantsEvents() const override { return true; }
    void event(const TextEvent&) override { ++events; }
    size_t events = 0;
};

// BM_EndToEnd with every word's event delivered, for the cost of read-along.
void BM_EndToEndEvents(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok) return state.SkipWithError("no voice");
    size_t samples = 0, events = 0;
    double seconds = 0;
    for (auto _ : state) {
        EventCountingDriver driver;
        PrtLab lab;
        auto t0 = Clock::now();
        s.run(lab, &driver, 4096);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        samples += driver.bytes / 2;
        events += driver.events;
    }
    reportRtf(state, seconds, samples);
    state.counters["events"] = static_cast<double>(events) / state.iterations();
}
BENCHMARK(BM_EndToEndEvents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
