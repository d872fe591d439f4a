// What the sentence-length limit buys: time to the first audio chunk and
// peak resident memory of a request holding one 7,000-byte sentence without
// any punctuation, with the limit (the sentence is spoken in pieces of at
// most 80 tokens) and without it (the engine holds the whole sentence), and
// of one word of 7,999 letters (spoken in pieces of 40 letters, 500 bytes a
// sentence), set against a sentence of 80 tokens, all in one run.
//
// Peak memory is measured in a child process per case that runs the whole
// request (ru_maxrss of the child); "growth_MB" is that peak less the
// resident size inherited at fork (the loaded voice and dictionaries).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HTSEng.h"
#include "InBuffer.h"
#include "PrintMan.h"
#include "PrtLab.h"
#include "SoundDriver.h"
#include "Tokenizer.h"
#include "Utterance.h"
#include "nivo_tts.h"

namespace {

using Clock = std::chrono::steady_clock;

// Latin-9 words of the demo dictionaries' kind; the text never repeats a
// short cycle, so the analyser's work is that of running text.
const char* const kWords[] = {"tere",   "maailm", "kuidas",       "l\344heb",   "t\344na", "on",      "ilus",
                              "ilm",    "aga",    "homme",        "tuleb",      "vihma",   "mina",    "olen",
                              "arvuti", "ja",     "r\344\344gin", "eesti",      "keeles",  "s\365na", "haaval",
                              "lause",  "head",   "p\344eva",     "n\344gemist"};

// About `bytes` bytes of words and spaces, without punctuation.
std::string wordsWithoutPunctuation(size_t bytes) {
    std::string out;
    const size_t n = sizeof kWords / sizeof kWords[0];
    for (size_t i = 0; out.size() < bytes; ++i) {
        out += kWords[(i * 7 + i / n) % n];
        out += ' ';
    }
    out.resize(bytes);
    return out;
}

// The first `tokens` words of the same text.
std::string firstTokens(const std::string& text, int tokens) {
    size_t at = 0;
    for (int i = 0; i < tokens && at != std::string::npos; ++i) at = text.find(' ', at + 1);
    return text.substr(0, at);
}

struct Case {
    const char* name;
    std::string text;
    int tokenLimit;
};

const Case& caseOf(int i) {
    static const std::string long7000 = wordsWithoutPunctuation(7000);
    static const Case cases[] = {
        {"7000B_sentence_limited", long7000, Utterance::MAX_TOKENS},
        {"7000B_sentence_unlimited", long7000, 0},
        {"80_token_sentence", firstTokens(long7000, Utterance::MAX_TOKENS), Utterance::MAX_TOKENS},
        {"7999_letter_word", std::string(7999, 'a'), Utterance::MAX_TOKENS},
    };
    return cases[i];
}

// Blocks of a text until told to stop, so a request can end right after its
// first chunk instead of speaking everything.
class ibUntilStopped : public InBuffer {
public:
    ibUntilStopped(const std::string& text, const bool& stop) : text(text), stop(stop), buffer(BUFSIZE) {}
    int readBuffer(char*& buff, int ruum) override {
        if (stop || pos >= text.size()) return 0;
        const size_t n = std::min({text.size() - pos, static_cast<size_t>(ruum), static_cast<size_t>(1000)});
        std::memcpy(buff, text.data() + pos, n);
        pos += n;
        return static_cast<int>(n);
    }
    char* getBuffer() override { return buffer.data(); }
    int getBufferSize() override { return BUFSIZE; }

private:
    const std::string& text;
    const bool& stop;
    std::vector<char> buffer;
    size_t pos = 0;
};

// Notes when the first chunk came; with stopAtFirst it then stops the
// sentence and the input.
class FirstChunkDriver : public SoundDriver {
public:
    explicit FirstChunkDriver(bool stopAtFirst) : stopAtFirst(stopAtFirst) {}
    int write(char*, size_t, size_t buff_size) override {
        if (bytes == 0) first = Clock::now();
        bytes += buff_size;
        if (!stopAtFirst) return 1;
        stopped = true;
        return 0;
    }
    bool stopAtFirst;
    bool stopped = false;
    size_t bytes = 0;
    Clock::time_point first;
};

struct Voice {
    Voice() {
        Nivo_tts::getAna().load(ETTS_DEMO_DATA);
        ok = eng.init(ETTS_DEMO_DATA) == 1;
    }
    HTSEng eng;
    bool ok = false;
};

Voice& voice() {
    static Voice v;
    return v;
}

// One request as the facade makes it, without a trace.
void request(const Case& c, FirstChunkDriver& driver) {
    HTSEng& eng = voice().eng;
    HTS_Engine_set_stop_flag(&eng.getHtsEngine(), FALSE);
    Utterance utt{&Nivo_tts::getAna()};
    utt.setTokenLimit(c.tokenLimit);
    PrintMan pm;
    PrtLab lab;
    lab.setHTSeng(&eng);
    eng.setCalback(&driver, 4096);
    pm.addPrinter(&lab);
    ibUntilStopped in(c.text, driver.stopped);
    in.setMessages(nullptr);
    Tokenizer::tokenize(&in, &utt, &pm, nullptr);
    eng.setCalback(nullptr, 0);
    HTS_Engine_set_stop_flag(&eng.getHtsEngine(), FALSE);
}

long residentKB() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_PeakMemory(benchmark::State& state) {
    if (!voice().ok) return state.SkipWithError("no voice");
    const Case& c = caseOf(static_cast<int>(state.range(0)));
    state.SetLabel(c.name);
    long peakKB = 0, inheritedKB = 0;
    double audioSeconds = 0;
    for (auto _ : state) {
        int pipeFd[2];
        if (pipe(pipeFd) != 0) return state.SkipWithError("no pipe");
        inheritedKB = residentKB();
        const pid_t child = fork();
        if (child == 0) {
            close(pipeFd[0]);
            FirstChunkDriver driver(false);
            request(c, driver);
            const double seconds = driver.bytes / 2 / 16000.0;
            ssize_t ignored = write(pipeFd[1], &seconds, sizeof seconds);
            (void)ignored;
            _exit(0);
        }
        close(pipeFd[1]);
        if (read(pipeFd[0], &audioSeconds, sizeof audioSeconds) != sizeof audioSeconds) audioSeconds = 0;
        close(pipeFd[0]);
        int status = 0;
        struct rusage usage;
        if (child < 0 || wait4(child, &status, 0, &usage) != child) return state.SkipWithError("no child");
        peakKB = usage.ru_maxrss;
    }
    state.counters["peak_MB"] = peakKB / 1024.0;
    state.counters["growth_MB"] = (peakKB - inheritedKB) / 1024.0;
    state.counters["audio_s"] = audioSeconds;
}
// Before any first-chunk run, so no child inherits what such a run left.
BENCHMARK(BM_PeakMemory)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FirstChunk(benchmark::State& state) {
    if (!voice().ok) return state.SkipWithError("no voice");
    const Case& c = caseOf(static_cast<int>(state.range(0)));
    state.SetLabel(c.name);
    for (auto _ : state) {
        FirstChunkDriver driver(true);
        const Clock::time_point start = Clock::now();
        request(c, driver);
        if (driver.bytes == 0) return state.SkipWithError("no audio");
        state.SetIterationTime(std::chrono::duration<double>(driver.first - start).count());
    }
}
BENCHMARK(BM_FirstChunk)->DenseRange(0, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
