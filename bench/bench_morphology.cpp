// Dictionary loading and compound splitting.
//
// Loading: a stems file of 300,000 lines and a formatives file of 2,991
// lines, random but shaped like the real ones, gzipped into a temp dir; the
// load is compared with merely decompressing the same files, and the
// resident memory of the loaded tables with the size of their text.
// Splitting: tokens that no split satisfies, under a dictionary in which
// every two-byte prefix analyses.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <malloc.h>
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

using test_support::formsText;
using test_support::stemsText;

// The size the dictionaries are measured at.
const size_t STEM_LINES = 300000;
const size_t FORM_LINES = 2991;

// Sizes of the decompressed text of the generated dictionaries.
size_t realisticTextBytes = 0;

const std::string& realisticDir() {
    static const std::string dir = [] {
        std::string d = benchDir("real");
        const std::string stems = stemsText(STEM_LINES);
        const std::string forms = formsText(FORM_LINES);
        realisticTextBytes = stems.size() + forms.size();
        writeGz(d + "/stems.gzxt", stems);
        writeGz(d + "/format.gzxt", forms);
        return d;
    }();
    return dir;
}

// Letters of the adversarial tokens; 'q' occurs in no entry and ends every token.
const char ADV_LETTERS[] = "abdeghiklmnoprstuv";

std::string adversarialStems() {
    std::string stems;
    const size_t n = sizeof ADV_LETTERS - 1;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) stems += std::string{ADV_LETTERS[i], ADV_LETTERS[j]} + "\tS\ta\t\t\t\n";
    return stems;
}

std::string adversarialForms() {
    std::string forms = "\t0\ta\t\n";
    for (size_t i = 0; i < sizeof ADV_LETTERS - 1; ++i) forms += std::string{ADV_LETTERS[i]} + "\t0\ta\t\n";
    return forms;
}

const std::string& adversarialDir() {
    static const std::string dir = [] {
        std::string d = benchDir("adv");
        writeGz(d + "/stems.gzxt", adversarialStems());
        writeGz(d + "/format.gzxt", adversarialForms());
        return d;
    }();
    return dir;
}

// The large dictionaries with the adversarial entries after them.
const std::string& combinedDir() {
    static const std::string dir = [] {
        std::string d = benchDir("combined");
        writeGz(d + "/stems.gzxt", stemsText(STEM_LINES) + adversarialStems());
        writeGz(d + "/format.gzxt", formsText(FORM_LINES) + adversarialForms());
        return d;
    }();
    return dir;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What zcat does, and nothing more: read the file, inflate every member,
// check each trailer's CRC-32.  The peer of a load.
size_t zcatBytes(const std::string& path) {
    const std::string gz = fileBytes(path);
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return 0;
    std::vector<unsigned char> out(1 << 16);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    z.avail_in = static_cast<uInt>(gz.size());
    size_t total = 0;
    for (;;) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        const int ret = inflate(&z, Z_NO_FLUSH);
        total += out.size() - z.avail_out;
        if (ret == Z_STREAM_END) {
            if (z.avail_in == 0) break;
            inflateReset(&z);  // the next member
        } else if (ret != Z_OK) {
            break;
        }
    }
    inflateEnd(&z);
    return total;
}

size_t zcatDir(const std::string& dir) {
    return zcatBytes(dir + "/stems.gzxt") + zcatBytes(dir + "/format.gzxt");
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

// Resident memory of loaded dictionaries against their text; runs first,
// while the heap holds little else.
void BM_LoadedResidentMemory(benchmark::State& state) {
    const std::string& dir = realisticDir();
    double rssMiB = 0, tableMiB = 0;
    for (auto _ : state) {
        // Freed pages of the set-up go back first, so that what the load
        // touches shows in the difference.
        malloc_trim(0);
        const size_t before = test_support::residentBytes();
        auto ana = std::make_unique<LispAna>();
        ana->load(dir);
        const size_t after = test_support::residentBytes();
        rssMiB = static_cast<double>(after - before) / (1 << 20);
        tableMiB = static_cast<double>(ana->memoryBytes()) / (1 << 20);
        state.PauseTiming();
        ana.reset();
        state.ResumeTiming();
    }
    const double textMiB = static_cast<double>(realisticTextBytes) / (1 << 20);
    state.counters["text_MiB"] = textMiB;
    state.counters["rss_MiB"] = rssMiB;
    state.counters["tables_MiB"] = tableMiB;
    state.counters["rss_per_text"] = rssMiB / textMiB;
}
BENCHMARK(BM_LoadedResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Decompressing alone, by zcat's means or through the dictionary stream line by line.
void BM_Decompress(benchmark::State& state, size_t (*decompress)(const std::string&)) {
    const std::string& dir = realisticDir();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = decompress(dir);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK_CAPTURE(BM_Decompress, zcat, zcatDir)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decompress, lines, inflateLines)->Unit(benchmark::kMillisecond);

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

// All three in the same run, side by side, so the ratios are not skewed by
// the machine's mood: the load against decompressing alone (as zcat does,
// from the file) and against line reading through the dictionary stream.
void BM_LoadToInflateRatio(benchmark::State& state) {
    const std::string& dir = realisticDir();
    double zcatMs = 0, linesMs = 0, loadMs = 0;
    LispAna ana;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(zcatDir(dir));
        zcatMs += millisSince(t0);
        t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(inflateLines(dir));
        linesMs += millisSince(t0);
        t0 = std::chrono::steady_clock::now();
        ana.load(dir);  // each load replaces the one before
        loadMs += millisSince(t0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["zcat_ms"] = zcatMs / n;
    state.counters["lines_ms"] = linesMs / n;
    state.counters["load_ms"] = loadMs / n;
    state.counters["load_per_zcat"] = loadMs / zcatMs;
    state.counters["load_per_lines"] = loadMs / linesMs;
}
BENCHMARK(BM_LoadToInflateRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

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
        ana.load(combinedDir());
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
