// The engine wrapper with the real voice: audio reaches the sound driver
// through this system's audio module, in chunks of the requested size, and
// the bytes are exactly the samples the engine generates.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HTSEng.h"
#include "SoundDriver.h"
#include "HTSaudio.h"
#include "speech_support.h"
#include "test_support.h"

// libHTSEngine itself loses 16 bytes in HTS_fopen_from_fn when a voice file
// is malformed; that is the engine's, not this wrapper's, so LeakSanitizer
// (in sanitizer builds) is told to let exactly that one pass.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:HTS_fopen_from_fn\n";
}

namespace {

const std::string kData = ETTS_DEMO_DATA;
const std::string kTmp = ETTS_TEST_TMP;

// Copies every chunk; answers "go on" unless told to stop.
class RecordingDriver : public SoundDriver {
public:
    int write(char* buff, size_t offset, size_t buff_size) override {
        offsets.push_back(offset);
        chunks.emplace_back(buff, buff + buff_size);
        return answer;
    }
    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> all;
        for (const auto& c : chunks) all.insert(all.end(), c.begin(), c.end());
        return all;
    }
    std::vector<std::vector<unsigned char>> chunks;
    std::vector<size_t> offsets;
    int answer = 1;
};

// Full-context lines of "pau t e r e pau" in the label layout; only the
// quinphone part changes from line to line.
std::vector<std::string> labelLines(const std::vector<std::string>& phones) {
    const std::string tail =
        "@0_1/A:-1_-1_1/B:-1--1-2@0-1&1-1#-1--1$-1--1!-1--1;-1--1|x/C:-1+-1+2/D:x_1/E:x+2@1+0&-1+-1#-1+-1"
        "/F:x_1/G:x_x/H:3=2^0=1|x/I:5=3/J:8+5-2";
    auto at = [&](long i) { return i < 0 || i >= static_cast<long>(phones.size()) ? std::string("x") : phones[i]; };
    std::vector<std::string> lines;
    for (long i = 0; i < static_cast<long>(phones.size()); ++i)
        lines.push_back(at(i - 2) + "^" + at(i - 1) + "-" + at(i) + "+" + at(i + 1) + "=" + at(i + 2) + tail);
    return lines;
}

// The char** view the engine takes; the strings stay owned by `lines`.
struct LabelArray {
    explicit LabelArray(std::vector<std::string> l) : lines(std::move(l)) {
        for (auto& s : lines) ptrs.push_back(&s[0]);
    }
    char** data() { return ptrs.data(); }
    size_t size() const { return ptrs.size(); }
    std::vector<std::string> lines;
    std::vector<char*> ptrs;
};

const std::vector<std::string> kTere = {"pau", "t", "e", "r", "e", "pau"};
const std::vector<std::string> kMaailm = {"pau", "m", "a", "a", "i", "l", "m", "pau"};

// The samples the engine itself generates for the lines, on a second engine
// without audio output, clipped and converted as the engine does before it
// calls HTS_Audio_write, as little-endian bytes.
std::vector<unsigned char> referenceBytes(const std::vector<std::string>& phones) {
    LabelArray lab(labelLines(phones));
    return speech_support::engineSpeech(
        kData, [&](HTS_Engine& e) { return HTS_Engine_synthesize_from_strings(&e, lab.data(), lab.size()) == TRUE; });
}

// Every chunk carries `chunk` bytes except the last, which is not empty.
void expectChunked(const RecordingDriver& rec, size_t chunk, size_t total) {
    ASSERT_GT(chunk, 0u);
    ASSERT_EQ(rec.chunks.size(), (total + chunk - 1) / chunk);
    for (size_t i = 0; i + 1 < rec.chunks.size(); ++i) EXPECT_EQ(rec.chunks[i].size(), chunk) << "chunk " << i;
    EXPECT_GT(rec.chunks.back().size(), 0u);
    EXPECT_LE(rec.chunks.back().size(), chunk);
    for (size_t off : rec.offsets) EXPECT_EQ(off, 0u);
}

class HTSEngTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tere = new std::vector<unsigned char>(referenceBytes(kTere));
        maailm = new std::vector<unsigned char>(referenceBytes(kMaailm));
    }
    static void TearDownTestSuite() {
        delete tere;
        delete maailm;
    }
    int speak(const std::vector<std::string>& phones) {
        LabelArray lab(labelLines(phones));
        return eng.synt(lab.data(), lab.size());
    }
    static std::vector<unsigned char>* tere;
    static std::vector<unsigned char>* maailm;
    HTSEng eng;
    RecordingDriver rec;
};
std::vector<unsigned char>* HTSEngTest::tere = nullptr;
std::vector<unsigned char>* HTSEngTest::maailm = nullptr;

TEST_F(HTSEngTest, ReferenceIsSpeech) {
    // A plausible length for six phones at 16 kHz, and not silence.
    ASSERT_GT(tere->size(), 2u * 16000 / 10);
    ASSERT_LT(tere->size(), 2u * 16000 * 5);
    size_t loud = 0;
    for (size_t i = 0; i + 1 < tere->size(); i += 2) {
        short s = static_cast<short>((*tere)[i] | ((*tere)[i + 1] << 8));
        if (s > 500 || s < -500) ++loud;
    }
    EXPECT_GT(loud, tere->size() / 2 / 20);
}

struct ChunkCase {
    size_t requested;
    size_t used;  // 0: the whole sentence in one chunk
};

class HTSEngChunkTest : public HTSEngTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(HTSEngChunkTest, DeliversTheEngineSamplesInChunks) {
    ASSERT_EQ(eng.init(kData), 1);
    const ChunkCase c = GetParam();
    eng.setCalback(&rec, c.requested);
    ASSERT_EQ(speak(kTere), 0);
    expectChunked(rec, c.used ? c.used : c.requested, tere->size());
    EXPECT_TRUE(rec.bytes() == *tere);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HTSEngChunkTest,
                         ::testing::Values(ChunkCase{4096, 4096}, ChunkCase{1024, 1024}, ChunkCase{4, 4},
                                           ChunkCase{2, 2}, ChunkCase{4097, 4096}, ChunkCase{3, 2},
                                           ChunkCase{1u << 22, 0}));

TEST_F(HTSEngTest, ExactMultipleEndsWithAFullChunk) {
    ASSERT_EQ(eng.init(kData), 1);
    const size_t total = tere->size();
    // The whole sentence as one chunk, and, where the sample count allows,
    // an even chunk size that divides the byte count several times.
    std::vector<size_t> sizes = {total};
    for (size_t k = 3; k < 64; ++k)
        if (total % k == 0 && (total / k) % 2 == 0) {
            sizes.push_back(total / k);
            break;
        }
    for (size_t chunk : sizes) {
        RecordingDriver r;
        eng.setCalback(&r, chunk);
        ASSERT_EQ(speak(kTere), 0);
        ASSERT_EQ(r.chunks.size(), total / chunk) << "chunk size " << chunk;
        for (const auto& ch : r.chunks) EXPECT_EQ(ch.size(), chunk);
        EXPECT_TRUE(r.bytes() == *tere);
    }
    EXPECT_GE(sizes.size(), 1u);
}

TEST_F(HTSEngTest, NoAudioForSizesWithoutASample) {
    ASSERT_EQ(eng.init(kData), 1);
    // 0, 1, and negative jints that reach the size_t parameter.
    for (size_t size : {size_t{0}, size_t{1}, static_cast<size_t>(static_cast<long>(-4)),
                        static_cast<size_t>(static_cast<long>(-4096))}) {
        eng.setCalback(&rec, size);
        EXPECT_EQ(speak(kTere), 0) << size;
    }
    EXPECT_TRUE(rec.chunks.empty());
}

TEST_F(HTSEngTest, SecondRequestWithSmallerChunksStartsClean) {
    ASSERT_EQ(eng.init(kData), 1);
    eng.setCalback(&rec, 4096);
    ASSERT_EQ(speak(kTere), 0);
    expectChunked(rec, 4096, tere->size());
    EXPECT_TRUE(rec.bytes() == *tere);

    RecordingDriver second;
    eng.setCalback(&second, 1024);
    ASSERT_EQ(speak(kMaailm), 0);
    ASSERT_EQ(speak(kTere), 0);
    std::vector<unsigned char> both(*maailm);
    both.insert(both.end(), tere->begin(), tere->end());
    EXPECT_TRUE(second.bytes() == both);
    // Each sentence ends with its own short chunk; nothing of the first request comes again.
    size_t firstSentenceChunks = (maailm->size() + 1023) / 1024;
    ASSERT_GE(second.chunks.size(), firstSentenceChunks);
    for (size_t i = 0; i < second.chunks.size(); ++i) {
        if (i + 1 != firstSentenceChunks && i + 1 != second.chunks.size()) {
            EXPECT_EQ(second.chunks[i].size(), 1024u);
        }
    }
    EXPECT_EQ(rec.bytes().size(), tere->size());
}

TEST_F(HTSEngTest, ClearedBindingDeliversNothing) {
    ASSERT_EQ(eng.init(kData), 1);
    eng.setCalback(&rec, 4096);
    eng.setCalback(nullptr, 0);
    EXPECT_EQ(speak(kTere), 0);
    eng.setCalback(nullptr, 4096);
    EXPECT_EQ(speak(kTere), 0);
    EXPECT_TRUE(rec.chunks.empty());
    // A new binding works as before.
    eng.setCalback(&rec, 4096);
    EXPECT_EQ(speak(kTere), 0);
    EXPECT_TRUE(rec.bytes() == *tere);
}

TEST_F(HTSEngTest, TrailingLineFeedIsNotPartOfTheLabel) {
    ASSERT_EQ(eng.init(kData), 1);
    for (const char* ending : {"\n", "\r\n"}) {
        std::vector<std::string> lines = labelLines(kTere);
        for (auto& l : lines) l += ending;
        LabelArray lab(lines);
        RecordingDriver r;
        eng.setCalback(&r, 4096);
        ASSERT_EQ(eng.synt(lab.data(), lab.size()), 0);
        EXPECT_TRUE(r.bytes() == *tere) << "lines ending in " << (ending[0] == '\r' ? "CR LF" : "LF");
        // The caller's lines stay as they were.
        EXPECT_EQ(std::string(lab.data()[0]), lines[0]);
    }
}

// Calls stop() from inside the callback after a number of chunks, as
// another thread may at any time (0: never).
class StoppingDriver : public RecordingDriver {
public:
    StoppingDriver(HTSEng& eng, size_t after) : eng(eng), after(after) {}
    int write(char* buff, size_t offset, size_t buff_size) override {
        const int r = RecordingDriver::write(buff, offset, buff_size);
        if (chunks.size() == after) eng.stop();
        return r;
    }
    HTSEng& eng;
    size_t after;
};

struct EndCase {
    const char* name;
    bool byStop;    // else the driver refuses its first chunk
    size_t chunks;  // delivered before the request ended
};

class HTSEngEndTest : public HTSEngTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HTSEngEndTest, AnEndedRequestStaysSilentUntilTheNextBinding) {
    ASSERT_EQ(eng.init(kData), 1);
    const EndCase c = GetParam();
    StoppingDriver d(eng, c.byStop ? c.chunks : 0);
    if (!c.byStop) d.answer = 0;
    eng.setCalback(&d, 256);
    EXPECT_FALSE(eng.requestOver());
    ASSERT_EQ(speak(kTere), 0);
    // The engine checks its stop flag per frame, and the module per sample:
    // the chunk delivered when the request ended is its last.
    EXPECT_EQ(d.chunks.size(), c.chunks);
    EXPECT_TRUE(eng.requestOver());
    ASSERT_EQ(speak(kMaailm), 0);
    EXPECT_EQ(d.chunks.size(), c.chunks);
    // The next binding is a new request, and whole.
    RecordingDriver next;
    eng.setCalback(&next, 256);
    ASSERT_EQ(speak(kTere), 0);
    EXPECT_TRUE(next.bytes() == *tere);
}

INSTANTIATE_TEST_SUITE_P(Ends, HTSEngEndTest, ::testing::Values(EndCase{"Refusal", false, 1}, EndCase{"Stop", true, 2}),
                         [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

TEST_F(HTSEngTest, StopReachesOnlyBindingsWithAnEarlierTicket) {
    ASSERT_EQ(eng.init(kData), 1);
    eng.stop();  // before the request began: nothing to stop
    eng.setCalback(&rec, 1024);
    ASSERT_EQ(speak(kTere), 0);
    EXPECT_TRUE(rec.bytes() == *tere);

    const unsigned long ticket = eng.stopTicket();
    eng.stop();  // while the request waited for its turn
    RecordingDriver waited;
    eng.setCalback(&waited, 1024, ticket);
    EXPECT_TRUE(eng.requestOver());
    ASSERT_EQ(speak(kTere), 0);
    EXPECT_TRUE(waited.chunks.empty());
}

std::vector<short> samplesOf(const std::vector<unsigned char>& b) {
    std::vector<short> s;
    for (size_t i = 0; i + 1 < b.size(); i += 2) s.push_back(static_cast<short>(b[i] | (b[i + 1] << 8)));
    return s;
}

// The dominant period in voiced stretches, by autocorrelation: the shortest
// lag within 90 % of the best, so that a multiple of the period is not taken.
double medianF0(const std::vector<unsigned char>& bytes, double rate) {
    const std::vector<short> s = samplesOf(bytes);
    const size_t frame = static_cast<size_t>(rate * 0.04);
    const size_t minLag = static_cast<size_t>(rate / 600), maxLag = static_cast<size_t>(rate / 50);
    std::vector<double> f0s;
    for (size_t start = 0; start + frame + maxLag < s.size(); start += frame / 2) {
        double energy = 0;
        for (size_t i = 0; i < frame; ++i) energy += double(s[start + i]) * s[start + i];
        if (energy / frame < 1000.0 * 1000.0) continue;
        std::vector<double> r(maxLag + 1, 0);
        double best = 0;
        for (size_t lag = minLag; lag <= maxLag; ++lag) {
            double num = 0, e2 = 0;
            for (size_t i = 0; i < frame; ++i) {
                num += double(s[start + i]) * s[start + i + lag];
                e2 += double(s[start + i + lag]) * s[start + i + lag];
            }
            r[lag] = num / std::sqrt(energy * e2 + 1);
            best = std::max(best, r[lag]);
        }
        if (best < 0.5) continue;
        for (size_t lag = minLag; lag <= maxLag; ++lag)
            if (r[lag] >= 0.9 * best && (lag == maxLag || r[lag] >= r[lag + 1])) {
                f0s.push_back(rate / lag);
                break;
            }
    }
    if (f0s.empty()) return 0;
    std::sort(f0s.begin(), f0s.end());
    return f0s[f0s.size() / 2];
}

TEST_F(HTSEngTest, RateScalesTheDurationAndPitchTheF0) {
    ASSERT_EQ(eng.init(kData), 1);
    auto speakWith = [&](int rate, int pitch) {
        eng.setProsody(rate, pitch);
        RecordingDriver r;
        eng.setCalback(&r, 4096);
        EXPECT_EQ(speak(kMaailm), 0);
        return r.bytes();
    };
    const std::vector<unsigned char> normal = speakWith(100, 100);
    ASSERT_TRUE(normal == *maailm);
    const std::vector<unsigned char> fast = speakWith(200, 100);
    const double ratio = double(fast.size()) / normal.size();
    EXPECT_GT(ratio, 0.4);
    EXPECT_LT(ratio, 0.6);
    EXPECT_GT(speakWith(50, 100).size(), normal.size() * 3 / 2);

    const std::vector<unsigned char> high = speakWith(100, 200);
    EXPECT_EQ(high.size(), normal.size());  // the pitch leaves the durations alone
    const double f0 = medianF0(normal, 16000), f0High = medianF0(high, 16000);
    ASSERT_GT(f0, 0);
    EXPECT_GT(f0High / f0, 1.7);
    EXPECT_LT(f0High / f0, 2.3);

    // Out-of-range values are clamped; 100 and a new voice load restore the voice's own.
    EXPECT_TRUE(speakWith(1000, 10) == speakWith(400, 25));
    EXPECT_TRUE(speakWith(100, 100) == normal);
    eng.setProsody(300, 300);
    ASSERT_EQ(eng.init(kData), 1);
    RecordingDriver afterInit;
    eng.setCalback(&afterInit, 4096);
    ASSERT_EQ(speak(kMaailm), 0);
    EXPECT_TRUE(afterInit.bytes() == normal);
}

TEST_F(HTSEngTest, SampleRateIsTheVoicesOrZero) {
    EXPECT_EQ(eng.getSampleRate(), 0u);
    ASSERT_EQ(eng.init(kData), 1);
    EXPECT_EQ(eng.getSampleRate(), 16000u);
    testing::internal::CaptureStderr();
    eng.init(kTmp + "/nonexistent");
    test_support::logged(testing::internal::GetCapturedStderr());
    EXPECT_EQ(eng.getSampleRate(), 0u);
}

// Lines of standard error that are this system's, not the engine's own
// ("Warning: HTS_fopen: ..." and the like).
std::vector<std::string> ownLines(const std::string& err) {
    std::vector<std::string> out;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.rfind("Warning: HTS_", 0) != 0 && line.rfind("Error: HTS_", 0) != 0)
            out.push_back(line);
    return out;
}

std::string scratchDir(const std::string& name) {
    mkdir(kTmp.c_str(), 0755);
    std::string dir = kTmp + "/" + name;
    mkdir(dir.c_str(), 0755);
    return dir;
}

TEST_F(HTSEngTest, MissingOrBrokenVoiceFailsWithOneLine) {
    const std::string empty = scratchDir("novoice");
    std::remove((empty + "/vork.htsvoice").c_str());
    const std::string broken = scratchDir("brokenvoice");
    std::ofstream(broken + "/vork.htsvoice") << "not a voice\n";
    for (const std::string& dir : {empty, broken}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(eng.init(dir), 0) << dir;
        const std::vector<std::string> lines = ownLines(test_support::logged(testing::internal::GetCapturedStderr()));
        ASSERT_EQ(lines.size(), 1u) << dir;
        EXPECT_EQ(lines[0].rfind("Error: HTS voices cannot be loaded.", 0), 0u) << dir;
    }
}

TEST_F(HTSEngTest, SynthesisWithoutVoiceSaysSoOnce) {
    eng.setCalback(&rec, 4096);
    testing::internal::CaptureStderr();
    EXPECT_EQ(speak(kTere), 1);
    EXPECT_EQ(speak(kTere), 1);
    EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()), "Error: no HTS voice loaded.\n");

    // Again once after a failed load, and gone after a good one.
    testing::internal::CaptureStderr();
    eng.init(scratchDir("novoice"));
    test_support::logged(testing::internal::GetCapturedStderr());
    testing::internal::CaptureStderr();
    EXPECT_EQ(speak(kTere), 1);
    EXPECT_EQ(speak(kTere), 1);
    EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()), "Error: no HTS voice loaded.\n");
    EXPECT_TRUE(rec.chunks.empty());

    ASSERT_EQ(eng.init(kData), 1);
    eng.setCalback(&rec, 4096);
    testing::internal::CaptureStderr();
    EXPECT_EQ(speak(kTere), 0);
    EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()), "");
    EXPECT_TRUE(rec.bytes() == *tere);
}

TEST_F(HTSEngTest, MissingLinesAreRefused) {
    ASSERT_EQ(eng.init(kData), 1);
    eng.setCalback(&rec, 4096);
    char line[] = "x^x-pau+t=e@0_1";
    char* withNull[] = {line, nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(eng.synt(nullptr, 3), 1);
    EXPECT_EQ(eng.synt(withNull, 2), 1);
    EXPECT_EQ(eng.synt(withNull, 0), 1);
    EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()),
              "Error: waveform cannot be synthesized.\n"
              "Error: waveform cannot be synthesized.\n"
              "Error: waveform cannot be synthesized.\n");
    EXPECT_TRUE(rec.chunks.empty());
}

TEST_F(HTSEngTest, SecondInitReplacesVoiceAndResetsBinding) {
    ASSERT_EQ(eng.init(kData), 1);
    void* record = eng.getHtsEngine().audio.audio_interface;
    eng.setCalback(&rec, 4096);
    ASSERT_EQ(eng.init(kData), 1);
    // The interface record is reused, not made anew per load, and unbound.
    EXPECT_EQ(eng.getHtsEngine().audio.audio_interface, record);
    EXPECT_EQ(static_cast<HTS_AudioInterface*>(record)->soundDriver, nullptr);
    EXPECT_EQ(HTS_Engine_get_audio_buff_size(&eng.getHtsEngine()), 0u);
    EXPECT_EQ(speak(kTere), 0);
    EXPECT_TRUE(rec.chunks.empty());
    eng.setCalback(&rec, 4096);
    EXPECT_EQ(speak(kTere), 0);
    EXPECT_TRUE(rec.bytes() == *tere);
}

TEST(HTSEngLifetime, RepeatedLoadsAndEnginesLeaveNothingBehind) {
    // Run under LeakSanitizer: every load clears and initialises the engine
    // again, and each wrapper's destructor must free the last record.
    for (int i = 0; i < 3; ++i) {
        HTSEng eng;
        for (int j = 0; j < 3; ++j) EXPECT_EQ(eng.init(kData), 1);
        testing::internal::CaptureStderr();
        eng.init(kTmp + "/nonexistent");
        test_support::logged(testing::internal::GetCapturedStderr());
        EXPECT_NE(eng.getHtsEngine().audio.audio_interface, nullptr);
    }
}

}  // namespace
