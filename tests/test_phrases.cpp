// Sentences spoken piece by piece: where they are cut, that the pieces join
// to the sentence's length, that chunks stay whole across pieces, that a stop
// in any piece ends the request, and that the engine's memory is checked
// before each call.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "EttsGlobals.h"
#include "HTSEng.h"
#include "HTSaudio.h"
#include "PhraseCutter.h"
#include "SentencePitch.h"
#include "sentence_labels.h"
#include "join_support.h"
#include "speech_support.h"

namespace {

using speech_support::CollectingDriver;

// Latin-9: ä 344, õ 365, ü 374.
const char* const kCommas =
    "Kui me eile \365htul linnast koju s\365itsime, hakkas sadama tugevat vihma, tuul murdis teeservas mitu vana "
    "puud ja elekter kadus kogu k\374las, nii et pidime \365htust s\366\366ma, raadiost uudiseid kuulama ja ootama.";
const char* const kNoComma = "Tere hommikust.";
// Address space beyond the loaded data, in MB: what the pieces of the long
// sentence need but not the whole of it, and what not even a piece gets.
const size_t kLimitedMb = 24, kTightMb = 4;

// 75 short words and no pause inside: near the longest a sentence gets.
std::string longSentence() {
    const char* words[] = {"kala", "maja", "tuli", "vesi", "mets", "puu", "ilm", "tee", "aeg", "s\365na"};
    std::string s;
    for (int i = 0; i < 75; ++i) s += std::string(words[(i * 3) % 10]) + " ";
    s.back() = '.';
    return s;
}

class Phrases : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::internal::CaptureStderr();
        etts.jniinit(ETTS_DEMO_DATA);
        testing::internal::GetCapturedStderr();
        etts.setTrace(nullptr);
    }
    void TearDown() override {
        etts.setPhraseStreaming(true);
        etts.getEngine().setCutter(PhraseCutter());
    }

    struct Spoken {
        speech_support::Bytes bytes;
        size_t chunks;
    };
    static Spoken speak(const std::string& text, bool phrases, size_t chunk = 4096) {
        etts.setPhraseStreaming(phrases);
        testing::internal::CaptureStdout();
        CollectingDriver d;
        etts.jnisynt(text.c_str(), d, chunk);
        testing::internal::GetCapturedStdout();
        return Spoken{d.bytes, d.chunks};
    }
    static std::vector<sentence_labels::Sentence> labels(const std::string& text) {
        return sentence_labels::of(text);
    }
};

// The cuts of every sentence: at pauses or word starts, in order, and within
// the bound the rule sets, the first after its few words.
TEST_F(Phrases, PiecesCoverTheSentenceAndEndAtPausesOrWordStarts) {
    const PhraseCutter::Rule rule;
    const PhraseCutter cutter;
    struct Row {
        std::string text;
        size_t minPieces;
    } rows[] = {{kNoComma, 1}, {"Tere, maailm!", 2}, {kCommas, 2}, {longSentence(), 3}};
    for (const Row& row : rows) {
        const auto sentences = labels(row.text);
        ASSERT_EQ(sentences.size(), 1u) << row.text;
        sentence_labels::Lines l(sentences[0]);
        const size_t n = l.ptrs.size();
        std::vector<PhraseCutter::Piece> pieces;
        cutter.cut(l.ptrs.data(), n, pieces);
        ASSERT_GE(pieces.size(), row.minPieces) << row.text;
        if (row.minPieces == 1) {
            EXPECT_EQ(pieces.size(), 1u);
        }
        EXPECT_EQ(pieces.front().begin.label, 0u);
        EXPECT_EQ(pieces.back().end.label, n);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const PhraseCutter::Piece& p = pieces[i];
            EXPECT_LE(p.from, p.begin.label);
            EXPECT_LE(p.end.label + (p.end.half ? 1 : 0), p.to);
            EXPECT_LE(p.to, n);
            EXPECT_LE(p.to - p.from, std::max(rule.maxCallLines, rule.maxLines + 1)) << "piece " << i;
            // The F0 stretch holds the call; the first piece's is its call.
            EXPECT_LE(p.pitchFrom, p.from);
            EXPECT_GE(p.pitchTo, p.to);
            EXPECT_LE(p.pitchTo, n);
            if (i == 0) {
                EXPECT_EQ(p.pitchTo, p.to);
            } else if (pieces.size() > 1) {
                const size_t call = p.to - p.from;
                const size_t room = call < rule.maxPitchLines ? (rule.maxPitchLines - call) / 2 : 0;
                EXPECT_EQ(std::min({n - p.to, rule.pitchContext, room}), p.pitchTo - p.to);
            }
            // The stretch's state sequence is bounded as a call's is.
            EXPECT_LE(p.pitchTo - p.pitchFrom, std::max(rule.maxPitchLines, p.to - p.from)) << "piece " << i;
            if (i + 1 == pieces.size()) continue;
            const size_t at = p.end.label;
            EXPECT_EQ(pieces[i + 1].begin.label, at);
            EXPECT_EQ(pieces[i + 1].begin.half, p.end.half);
            // A half cut lies in a pause, a whole one before a word.
            EXPECT_EQ(p.end.half, PhraseCutter::isPause(l.ptrs[at])) << l.lines[at];
            EXPECT_TRUE(PhraseCutter::startsWord(l.ptrs[at])) << l.lines[at];
        }
        if (pieces.size() > 1) {
            size_t words = 0;
            for (size_t i = 0; i < pieces[0].end.label; ++i)
                if (PhraseCutter::startsWord(l.ptrs[i]) && !PhraseCutter::isPause(l.ptrs[i])) ++words;
            EXPECT_GE(words, rule.firstWords);
        }
    }
}

// The log F0 of each piece's call, after the F0 of its stretch is put in: the
// whole sentence's own where the stretch is the sentence, not so where the
// stretch is the call alone.
TEST_F(Phrases, PiecesTakeTheirStretchsPitch) {
    HTS_Engine e;
    std::memset(&e, 0, sizeof e);
    HTS_Engine_initialize(&e);
    std::string voice = std::string(ETTS_DEMO_DATA) + "/vork.htsvoice";
    char* voices[] = {&voice[0]};
    ASSERT_EQ(HTS_Engine_load(&e, voices, 1), TRUE);
    const auto sentences = labels(kCommas);
    ASSERT_EQ(sentences.size(), 1u);
    sentence_labels::Lines l(sentences[0]);
    const size_t n = l.ptrs.size();
    // The voiced frames' log F0 of lines [from, to), with the stretch's put in.
    auto lf0 = [&](size_t from, size_t to, SentencePitch* pitch) {
        std::vector<double> v;
        if (HTS_Engine_generate_state_sequence_from_strings(&e, l.ptrs.data() + from, to - from) != TRUE ||
            HTS_Engine_generate_parameter_sequence(&e) != TRUE)
            return v;
        if (pitch) pitch->apply(e, from);
        const HTS_PStream& p = e.pss.pstream[1];
        for (size_t i = 0; i < p.length; ++i) v.push_back(p.par[i][0]);
        HTS_Engine_refresh(&e);
        return v;
    };
    const std::vector<double> whole = lf0(0, n, nullptr);
    ASSERT_FALSE(whole.empty());
    for (const bool sentence : {true, false}) {
        PhraseCutter::Rule rule;
        rule.pitchContext = sentence ? n : 0;
        rule.maxPitchLines = 3 * n;  // no bound here
        std::vector<PhraseCutter::Piece> pieces;
        PhraseCutter(rule).cut(l.ptrs.data(), n, pieces);
        ASSERT_GE(pieces.size(), 2u);
        const PhraseCutter::Piece& p = pieces.back();
        SentencePitch pitch;
        ASSERT_TRUE(pitch.make(e, l.ptrs.data(), p.pitchFrom, p.pitchTo));
        const std::vector<double> own = lf0(p.from, p.to, &pitch);
        ASSERT_FALSE(own.empty());
        // The piece's voiced frames are the sentence's last ones.
        const size_t offset = whole.size() - own.size();
        double worst = 0;
        for (size_t i = 0; i < own.size(); ++i) worst = std::max(worst, std::fabs(own[i] - whole[offset + i]));
        if (sentence) {
            EXPECT_LT(worst, 1e-9);
        } else {
            EXPECT_GT(worst, 1e-3);
        }
    }
    HTS_Engine_clear(&e);
    EttsAudio_release_interface(&e.audio);
}

// The pieces' heard frames add up to the frames the engine makes of the
// whole sentence, so the request's samples are as many as its frames predict;
// every chunk is full but each sentence's last.
TEST_F(Phrases, PiecesJoinToTheSentencesFramesInWholeChunks) {
    const std::string text = std::string(kCommas) + " " + longSentence() + " " + kNoComma;
    const auto sentences = labels(text);
    ASSERT_EQ(sentences.size(), 3u);
    HTSEng& eng = etts.getEngine();
    size_t predicted = 0;
    for (const auto& s : sentences) {
        sentence_labels::Lines l(s);
        ASSERT_TRUE(HTS_Engine_generate_state_sequence_from_strings(&eng.getHtsEngine(), l.ptrs.data(), l.ptrs.size()));
        size_t frames = 0;
        for (size_t i = 0; i < HTS_Engine_get_total_state(&eng.getHtsEngine()); ++i)
            frames += HTS_Engine_get_state_duration(&eng.getHtsEngine(), i);
        HTS_Engine_refresh(&eng.getHtsEngine());
        predicted += frames * HTS_Engine_get_fperiod(&eng.getHtsEngine()) * 2;
    }
    for (size_t chunk : {1000u, 4096u}) {
        const Spoken d = speak(text, true, chunk);
        EXPECT_EQ(d.bytes.size(), predicted) << chunk;
        // Each sentence at most one short chunk, at its end: 3 sentences.
        const size_t full = d.bytes.size() / chunk;
        EXPECT_GE(d.chunks, full);
        EXPECT_LE(d.chunks, full + sentences.size()) << chunk;
    }
}

// Chunk sizes one by one: full ones inside a sentence, whatever the pieces.
TEST_F(Phrases, ChunksStayFullAcrossPieces) {
    etts.setPhraseStreaming(true);
    struct SizeDriver : SoundDriver {
        int write(char*, size_t, size_t n) override {
            sizes.push_back(n);
            return 1;
        }
        std::vector<size_t> sizes;
    };
    for (size_t chunk : {2u, 998u, 4096u}) {
        SizeDriver d;
        testing::internal::CaptureStdout();
        etts.jnisynt(kCommas, d, chunk);
        testing::internal::GetCapturedStdout();
        ASSERT_FALSE(d.sizes.empty());
        for (size_t i = 0; i + 1 < d.sizes.size(); ++i) ASSERT_EQ(d.sizes[i], chunk) << "chunk " << i;
        EXPECT_GT(d.sizes.back(), 0u);
        EXPECT_LE(d.sizes.back(), chunk);
    }
}

// A sentence without a pause inside is one piece: the same samples as whole.
TEST_F(Phrases, OnePieceIsTheWholeSentence) {
    const Spoken phrase = speak(kNoComma, true);
    const Spoken whole = speak(kNoComma, false);
    ASSERT_FALSE(whole.bytes.empty());
    EXPECT_TRUE(phrase.bytes == whole.bytes);
}

// A stop from the callback, in the first, a middle or the last piece, ends
// the request at once: no chunk after it, and the next request is whole.
TEST_F(Phrases, StopInAnyPieceEndsTheRequest) {
    const std::string text = std::string(kCommas) + " " + kNoComma;
    const size_t total = speak(text, true).chunks;
    ASSERT_GT(total, 8u);
    for (size_t at : {size_t{1}, total / 3, total / 2, 2 * total / 3, total - 2}) {
        etts.setPhraseStreaming(true);
        CollectingDriver d;
        d.hook = [&](size_t n) {
            if (n == at) etts.stop();
        };
        testing::internal::CaptureStdout();
        etts.jnisynt(text.c_str(), d, 4096);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(d.chunks, at);
    }
    EXPECT_EQ(speak(text, true).chunks, total);
}

// Where every call sees all of the sentence, each call's parameters are
// the whole sentence's; the pieces' samples, made by one vocoder across the
// joins, are then the engine's own to the bit (a vocoder started afresh for
// each piece differs from the first join on, one that loses or repeats a
// frame at a join moves every sample after it).
TEST_F(Phrases, PiecesSeeingTheWholeSentenceSoundAsItDoes) {
    PhraseCutter::Rule rule;
    rule.context = 1000;
    rule.maxCallLines = 10000;
    rule.firstContextShare = 100000;
    for (size_t chunk : {size_t{4096}, size_t{18}}) {
        etts.getEngine().setCutter(PhraseCutter(rule));
        const Spoken phrase = speak(kCommas, true, chunk);
        EXPECT_GE(etts.getEngine().getJoins().size(), 2u);
        const Spoken whole = speak(kCommas, false, chunk);
        ASSERT_FALSE(whole.bytes.empty());
        EXPECT_TRUE(phrase.bytes == whole.bytes) << "chunk " << chunk;
    }
}

// The samples are whole-sentence ones in exact mode, phrase-wise ones by
// default, and the two differ once a sentence is cut.
TEST_F(Phrases, ExactModeIsOneCallPerSentence) {
    EXPECT_TRUE(etts.getEngine().getPhraseStreaming());
    const Spoken byDefault = speak(kCommas, true);
    const Spoken whole = speak(kCommas, false);
    EXPECT_EQ(byDefault.bytes.size(), whole.bytes.size());
    EXPECT_FALSE(byDefault.bytes == whole.bytes);
}

// At every join of the pieces the waveform goes on as the whole sentence's
// does nearby: no sample step larger than twice the largest the
// whole-sentence audio makes within 30 ms (a vocoder started afresh for the
// next piece steps up to ten times higher), and no dip in level: over the
// joins, the 30 ms around each are on average within 1 dB of the whole
// sentence's (a cold vocoder's first frames come out quieter).
TEST_F(Phrases, JoinsMakeNoStepTheWholeSentenceLacks) {
    const char* const rows[] = {
        kCommas,
        "Hommikul paistis p\344ike, p\344eval tuli pilvi juurde, \365htul sadas vihma ja tuul oli tugev, nii et "
        "kalurid j\344id kaldale, v\365rgud kuivama ja paadid randa, kuni ilm j\344lle paranes.",
        "Linna serval seisab vana maja, mille aias kasvavad \365unapuud, ploomipuud ja s\365strap\365\365sad, "
        "mille marju korjavad lapsed, vanaemad ja naabrid, kes k\365ik teavad, kus need kasvavad.",
    };
    const size_t rate = etts.getSampleRate();
    size_t joinsSeen = 0;
    double dips = 0;
    for (const char* text : rows) {
        ASSERT_EQ(labels(text).size(), 1u) << text;
        const Spoken phrase = speak(text, true);
        const std::vector<size_t> joins = etts.getEngine().getJoins();
        const Spoken whole = speak(text, false);
        const join_support::Samples p = join_support::samples(phrase.bytes), w = join_support::samples(whole.bytes);
        ASSERT_EQ(p.size(), w.size()) << text;
        for (size_t j : joins) {
            EXPECT_LE(join_support::stepRatio(p, w, j, rate), 2.0) << "join at sample " << j << " of " << text;
            dips += join_support::levelDip(p, w, j, rate);
            ++joinsSeen;
        }
    }
    EXPECT_GE(joinsSeen, 4u);
    EXPECT_GE(dips / static_cast<double>(std::max<size_t>(joinsSeen, 1)), -1.0) << "mean level dip in dB";
}

#if defined(__SANITIZE_ADDRESS__)
#define ETTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ETTS_UNDER_ASAN 1
#endif
#endif

// Address space the process holds now, in bytes.
size_t addressSpace() {
    std::ifstream status("/proc/self/status");
    std::string key;
    size_t kb = 0;
    while (status >> key) {
        if (key == "VmSize:") {
            status >> kb;
            break;
        }
        status.ignore(1 << 20, '\n');
    }
    return kb * 1024;
}

// How a run under a limit went: its wait status, the bytes it spoke and
// what it wrote on standard error.
struct LimitedRun {
    int status = -1;
    size_t spoken = 0;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs LimitedChild.Speaks in a fresh copy of this program (so no heap freed
// by earlier tests is there to be reused): with `extra` bytes of address space
// beyond what it holds once the data is loaded (absolute: `extra` bytes in
// all, from the start), it speaks `what`.
LimitedRun runLimited(size_t extra, const char* what, bool absolute = false) {
    const std::string base = std::string(ETTS_TEST_TMP) + "/limited." + std::to_string(getpid());
    std::remove((base + ".out").c_str());
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen((base + ".err").c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(4);
        setenv("ETTS_LIMIT_EXTRA", std::to_string(extra).c_str(), 1);
        setenv("ETTS_LIMIT_WHAT", what, 1);
        setenv("ETTS_LIMIT_OUT", (base + ".out").c_str(), 1);
        if (absolute) setenv("ETTS_LIMIT_ABSOLUTE", "1", 1);
        execl("/proc/self/exe", "test_phrases", "--gtest_filter=LimitedChild.Speaks", static_cast<char*>(nullptr));
        _exit(5);
    }
    LimitedRun r;
    waitpid(pid, &r.status, 0);
    r.spoken = std::strtoul(slurp(base + ".out").c_str(), nullptr, 10);
    r.err = slurp(base + ".err");
    return r;
}

// Under a tight address-space limit the engine alone may die on a long
// sentence (it does not look at its allocations; with this voice it did, at
// the first limit below); a request skips what does not fit, says so once,
// and speaks the rest.  The "whole" row shows the limit is tight.
TEST_F(Phrases, TightMemorySkipsWhatDoesNotFitAndSpeaksTheRest) {
#ifdef ETTS_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
    const size_t everything = speak(longSentence() + " " + kNoComma, true).bytes.size();
    const size_t lastAlone = speak(kNoComma, true).bytes.size();
    ASSERT_GT(everything, lastAlone);
    const size_t mb = 1024 * 1024;

    struct Row {
        size_t extra;
        const char* what;
        size_t expected;  // bytes spoken
        bool skipped;     // a part was skipped with its message
    } rows[] = {
        {kLimitedMb * mb, "phrases", everything, false},  // every piece fits
        {kLimitedMb * mb, "whole", lastAlone, true},      // the whole long sentence does not
        {kTightMb * mb, "phrases", lastAlone, true},      // not even its pieces do
    };
    for (const Row& row : rows) {
        const LimitedRun r = runLimited(row.extra, row.what);
        ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << row.what << " " << r.status << r.err;
        EXPECT_EQ(r.spoken, row.expected) << row.what << " " << row.extra;
        EXPECT_EQ(r.err.find("not enough memory") != std::string::npos, row.skipped) << r.err;
        EXPECT_EQ(r.err.find("kala"), std::string::npos) << r.err;
    }
}

// Whatever the address-space limit, from below what the loaded data takes to
// more than a request needs, the process ends as it means to, never by a
// signal, in either mode: each stage of the engine (the voice's load, the
// state sequence, the pieces' F0 stretch, the parameters, the samples) is
// given its memory before it runs, or skipped with one message a request.
TEST_F(Phrases, NoAddressSpaceLimitEndsTheProcessByASignal) {
#ifdef ETTS_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
    const size_t mb = 1024 * 1024;
    for (const char* what : {"phrases", "whole"}) {
        for (size_t limit = 16; limit <= 40; limit += 2) {
            const LimitedRun r = runLimited(limit * mb, what, true);
            ASSERT_FALSE(WIFSIGNALED(r.status)) << what << " at " << limit << " MB: signal " << WTERMSIG(r.status)
                                                << "\n" << r.err;
            EXPECT_TRUE(WIFEXITED(r.status)) << what << " at " << limit << " MB";
            // One line a request at the most, however many pieces were skipped.
            size_t lines = 0;
            for (size_t at = r.err.find("not enough memory"); at != std::string::npos;
                 at = r.err.find("not enough memory", at + 1))
                ++lines;
            EXPECT_LE(lines, 1u) << what << " at " << limit << " MB\n" << r.err;
            EXPECT_EQ(r.err.find("kala"), std::string::npos) << r.err;
        }
    }
}

// The child of the tests above; does nothing unless started by one.
TEST(LimitedChild, Speaks) {
    const char* extra = std::getenv("ETTS_LIMIT_EXTRA");
    const char* what = std::getenv("ETTS_LIMIT_WHAT");
    const char* out = std::getenv("ETTS_LIMIT_OUT");
    if (!extra || !what || !out) GTEST_SKIP() << "run by the tests under a memory limit";
    // Absolute: the limit holds from before the data is loaded.
    const bool absolute = std::getenv("ETTS_LIMIT_ABSOLUTE") != nullptr;
    CollectingDriver d;
    d.bytes.reserve(4 * 1024 * 1024);
    if (absolute) {
        const rlimit lim{std::strtoul(extra, nullptr, 10), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &lim);
    }
    etts.jniinit(ETTS_DEMO_DATA);
    etts.setTrace(nullptr);
    const std::string mode = what;
    const std::string text = longSentence() + " " + kNoComma;
    etts.setPhraseStreaming(mode == "phrases");
    if (!absolute) {
        const rlimit lim{addressSpace() + std::strtoul(extra, nullptr, 10), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &lim);
    }
    etts.jnisynt(text.c_str(), d, 4096);
    FILE* f = std::fopen(out, "w");
    if (f) {
        std::fprintf(f, "%zu\n", d.bytes.size());
        std::fclose(f);
    }
    std::fflush(stderr);
    _exit(0);
}

}  // namespace
