// Dictionary loading and compound splitting.
//
// Loading: a stems file of 111,837 lines and a formatives file of 2,991
// lines, random but shaped like the real ones, gzipped into a temp dir; the
// load is compared with merely inflating and line-reading the same files.
// Splitting: tokens that no split satisfies, under a dictionary in which
// every two-byte prefix analyses.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "LispAna.h"
#include "test_support.h"
#include "zifstream.h"

namespace {

void writeGz(const std::string& path, const std::string& text) {
    const std::string gz = test_support::gzipBytes(text);
    std::ofstream(path, std::ios::binary).write(gz.data(), static_cast<std::streamsize>(gz.size()));
}

// The run's scratch directories, removed again when the program ends.
struct ScratchDirs {
    std::vector<std::string> dirs;
    ~ScratchDirs() {
        std::error_code ec;
        for (const std::string& d : dirs) std::filesystem::remove_all(d, ec);
    }
};

std::string benchDir(const char* name) {
    static ScratchDirs scratch;
    std::string dir =
        (std::filesystem::temp_directory_path() / ("etts-bench-morph-" + std::to_string(getpid()) + "-" + name))
            .string();
    std::filesystem::create_directories(dir);
    scratch.dirs.push_back(dir);
    return dir;
}

// Latin-9 letters roughly as often as in Estonian text.
const char VOWELS[] = "aaaeeeiiioouu\xf5\xe4\xe4\xf6\xfc";
const char CONSONANTS[] = "kkllmmnnssttrrvvpdghjb\xa8\270fz";

std::string randomWord(std::mt19937& rng, size_t minLen, size_t maxLen) {
    const size_t len = minLen + rng() % (maxLen - minLen + 1);
    std::string w;
    bool vowel = rng() % 2 == 0;
    while (w.size() < len) {
        w += vowel ? VOWELS[rng() % (sizeof VOWELS - 1)] : CONSONANTS[rng() % (sizeof CONSONANTS - 1)];
        if (rng() % 3 != 0) vowel = !vowel;
    }
    return w;
}

const char POS_CODES[] = "SAVDKPIJGHNO";

std::string stemsText(size_t lines) {
    std::mt19937 rng(1);
    std::string t;
    for (size_t i = 0; i < lines; ++i) {
        t += randomWord(rng, 3, 14);
        t += '\t';
        t += POS_CODES[rng() % (sizeof POS_CODES - 1)];
        t += '\t';
        t += static_cast<char>('a' + rng() % 26);
        t += '\t';
        if (rng() % 4 == 0) t += std::to_string(rng() % 9);
        t += '\t';
        if (rng() % 5 == 0) t += std::to_string(rng() % 9);
        t += '\t';
        t += rng() % 3 == 0 ? "1,4" : "1";
        t += '\n';
    }
    return t;
}

std::string formsText(size_t lines) {
    std::mt19937 rng(2);
    const char* classes[] = {"A", "C", "E", "W"};
    std::string t;
    for (size_t i = 0; i < lines; ++i) {
        if (rng() % 20 != 0) t += randomWord(rng, 1, 6);
        t += '\t';
        t += rng() % 2 ? '0' : POS_CODES[rng() % (sizeof POS_CODES - 1)];
        t += '\t';
        for (size_t n = 1 + rng() % 8; n > 0; --n) t += static_cast<char>('a' + rng() % 26);
        t += '\t';
        switch (rng() % 4) {
            case 0:
                break;
            case 1:
                t += "-" + randomWord(rng, 1, 2);
                break;
            case 2:
                t += classes[rng() % 4];
                break;
            default:
                t += "x" + randomWord(rng, 1, 2);
                break;
        }
        t += '\n';
    }
    return t;
}

const std::string& realisticDir() {
    static const std::string dir = [] {
        std::string d = benchDir("real");
        writeGz(d + "/stems.gzxt", stemsText(111837));
        writeGz(d + "/format.gzxt", formsText(2991));
        return d;
    }();
    return dir;
}

// Letters of the adversarial tokens; 'q' occurs in no entry and ends every token.
const char ADV_LETTERS[] = "abdeghiklmnoprstuv";

const std::string& adversarialDir() {
    static const std::string dir = [] {
        std::string d = benchDir("adv");
        std::string stems, forms = "\t0\ta\t\n";
        const size_t n = sizeof ADV_LETTERS - 1;
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) stems += std::string{ADV_LETTERS[i], ADV_LETTERS[j]} + "\tS\ta\t\t\t\n";
            forms += std::string{ADV_LETTERS[i]} + "\t0\ta\t\n";
        }
        writeGz(d + "/stems.gzxt", stems);
        writeGz(d + "/format.gzxt", forms);
        return d;
    }();
    return dir;
}

size_t inflateLines(const std::string& dir) {
    size_t bytes = 0;
    std::string line;
    for (const char* f : {"/stems.gzxt", "/format.gzxt"}) {
        zifstream in(dir + f);
        while (std::getline(in, line)) bytes += line.size() + 1;
    }
    return bytes;
}

double millisSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_InflateLines(benchmark::State& state) {
    const std::string& dir = realisticDir();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = inflateLines(dir);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_InflateLines)->Unit(benchmark::kMillisecond);

void BM_LoadDictionaries(benchmark::State& state) {
    const std::string& dir = realisticDir();
    for (auto _ : state) {
        auto ana = std::make_unique<LispAna>();
        ana->load(dir);
        state.PauseTiming();
        ana.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadDictionaries)->Unit(benchmark::kMillisecond);

// Both in the same run, side by side, so the ratio is not skewed by the machine's mood.
void BM_LoadToInflateRatio(benchmark::State& state) {
    const std::string& dir = realisticDir();
    double inflateMs = 0, loadMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(inflateLines(dir));
        inflateMs += millisSince(t0);
        auto ana = std::make_unique<LispAna>();
        t0 = std::chrono::steady_clock::now();
        ana->load(dir);
        loadMs += millisSince(t0);
        state.PauseTiming();
        ana.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["inflate_ms"] = inflateMs / n;
    state.counters["load_ms"] = loadMs / n;
    state.counters["ratio"] = loadMs / inflateMs;
}
BENCHMARK(BM_LoadToInflateRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

std::string adversarialToken(size_t len) {
    std::mt19937 rng(static_cast<unsigned>(len));
    std::string t;
    while (t.size() + 1 < len) t += ADV_LETTERS[rng() % (sizeof ADV_LETTERS - 1)];
    return t + "q";
}

void runSplit(benchmark::State& state, LispAna& ana) {
    const std::string token = adversarialToken(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        dequeStemDataPair words;
        if (ana.CWanalysisR(words, token.data(), token.size())) {
            state.SkipWithError("adversarial token was split");
            break;
        }
        benchmark::DoNotOptimize(words);
    }
}

void BM_AdversarialSplit(benchmark::State& state) {
    static LispAna ana;
    static bool loaded = false;
    if (!loaded) {
        ana.load(adversarialDir());
        loaded = true;
    }
    runSplit(state, ana);
}
BENCHMARK(BM_AdversarialSplit)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

// The same tokens with the large dictionary loaded as well: longer keys,
// so more prefix lengths must be looked up.
void BM_AdversarialSplitLargeDictionary(benchmark::State& state) {
    static LispAna ana;
    static bool loaded = false;
    if (!loaded) {
        ana.load(realisticDir());
        ana.load(adversarialDir());
        loaded = true;
    }
    runSplit(state, ana);
}
BENCHMARK(BM_AdversarialSplitLargeDictionary)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_AdversarialSplitUnmemoized(benchmark::State& state) {
    static LispAna ana;
    static bool loaded = false;
    if (!loaded) {
        ana.load(adversarialDir());
        loaded = true;
    }
    const std::string token = adversarialToken(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        dequeStemDataPair words;
        benchmark::DoNotOptimize(test_support::referenceSplit(ana, words, token.data(), token.size()));
    }
}
BENCHMARK(BM_AdversarialSplitUnmemoized)->Arg(16)->Arg(32)->Arg(48)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
