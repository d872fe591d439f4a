// The front end against eSpeak NG's: the Estonian corpus from text to label
// lines (scanner, analysis, syllables, tree and label printer; no synthesis)
// and, in the same run, eSpeak NG's espeak_TextToPhonemes on the same text
// with its Estonian voice.  Throughput counts the corpus's characters (its
// Latin-9 bytes) for both, so the UTF-8 that eSpeak NG reads is not counted
// as more text.  A table of the best of several runs and the ratio comes
// first, then the benchmarks proper.  eSpeak NG is a yardstick here only.
#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "label_bench.h"
#include "label_fixtures.h"
#include "nivo_tts.h"

namespace {

using namespace label_fixtures;
using Clock = std::chrono::steady_clock;

// Latin-9 to UTF-8; the eight bytes where Latin-9 differs from Latin-1 first.
std::string utf8(const std::string& latin9) {
    std::string out;
    for (unsigned char c : latin9) {
        unsigned cp = c;
        switch (c) {
            case 0xA4:
                cp = 0x20AC;
                break;
            case 0xA6:
                cp = 0x160;
                break;
            case 0xA8:
                cp = 0x161;
                break;
            case 0xB4:
                cp = 0x17D;
                break;
            case 0xB8:
                cp = 0x17E;
                break;
            case 0xBC:
                cp = 0x152;
                break;
            case 0xBD:
                cp = 0x153;
                break;
            case 0xBE:
                cp = 0x178;
                break;
            default:
                break;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

struct Corpus {
    Corpus() {
        Nivo_tts::getAna().load(ETTS_DEMO_DATA);
        latin9 = readAll(corpusPath());
        text = utf8(latin9);
        espeakOk = espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, 0, nullptr, 0) > 0 && espeak_SetVoiceByName("et") == EE_OK;
    }
    std::string latin9;
    std::string text;  // UTF-8
    bool espeakOk = false;
};

Corpus& corpus() {
    static Corpus c;
    return c;
}

// Text to label lines, the whole corpus as one request; the number of lines.
size_t ettsRun() {
    DroppingLab lab;
    PrintMan man;
    man.addPrinter(&lab);
    Utterance utt{&Nivo_tts::getAna()};
    ibString in;
    in.setText(corpus().latin9);
    Tokenizer::tokenize(&in, &utt, &man);
    return lab.lines;
}

// espeak_TextToPhonemes clause by clause over the corpus; the phoneme bytes made.
size_t espeakRun() {
    const void* p = corpus().text.c_str();
    size_t n = 0;
    while (p != nullptr) {
        const char* ph = espeak_TextToPhonemes(&p, espeakCHARS_UTF8, 0);
        if (ph != nullptr) n += std::char_traits<char>::length(ph);
    }
    return n;
}

template <class F>
double best(F f, int runs) {
    double b = 1e9;
    for (int r = 0; r < runs; ++r) {
        const Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(f());
        b = std::min(b, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return b;
}

void table() {
    const double mb = static_cast<double>(corpus().latin9.size()) / 1e6;
    double tEtts;
    {
        // The scanner traces every token on standard output.
        QuietStdout quiet;
        tEtts = best(ettsRun, 5);
    }
    std::printf("corpus: %zu characters (%zu bytes as UTF-8)\n", corpus().latin9.size(), corpus().text.size());
    std::printf("etts text to labels:            %7.2f MB/s (%.1f ms)\n", mb / tEtts, tEtts * 1e3);
    if (!corpus().espeakOk) {
        std::printf("eSpeak NG: no Estonian voice, not measured\n\n");
        return;
    }
    const double tEspeak = best(espeakRun, 5);
    std::printf("eSpeak NG espeak_TextToPhonemes: %7.2f MB/s (%.1f ms)\n", mb / tEspeak, tEspeak * 1e3);
    std::printf("ratio etts / eSpeak NG:          %7.2f\n\n", tEspeak / tEtts);
    std::fflush(stdout);
}

void BM_EttsTextToLabels(benchmark::State& state) {
    QuietStdout quiet;
    for (auto _ : state) benchmark::DoNotOptimize(ettsRun());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().latin9.size()));
}
BENCHMARK(BM_EttsTextToLabels)->Unit(benchmark::kMillisecond);

void BM_EspeakTextToPhonemes(benchmark::State& state) {
    if (!corpus().espeakOk) {
        state.SkipWithError("no Estonian eSpeak NG voice");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(espeakRun());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().latin9.size()));
}
BENCHMARK(BM_EspeakTextToPhonemes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int rc = label_bench::run(argc, argv, table);
    espeak_Terminate();
    return rc;
}
