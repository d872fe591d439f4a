// The facade's debug request, as the native driver uses it: the tree it
// builds, the files it writes, and sentences left without an end mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Phrase.h"
#include "Printer.h"
#include "Syllable.h"
#include "Token.h"
#include "Word.h"
#include "ibString.h"
#include "EttsGlobals.h"
#include "speech_support.h"
#include "test_support.h"

namespace {

// Writes each sentence as one line: "/" opens a phrase, then T: tokens,
// W: words and S: syllables in walk order.
class TreeRecorder : public Printer {
public:
    void doPhrase(Phrase*) override { line += " /"; }
    void doToken(Token* t) override { line += " T:" + t->toString(); }
    void doWord(Word* w) override { line += " W:" + w->toString(); }
    void doSyllable(Syllable* s) override { line += " S:" + s->toString(); }
    void doCloseFile() override {
        sentences.push_back(line);
        line.clear();
    }
    std::vector<std::string> sentences;

private:
    std::string line;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Facade : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::string(ETTS_TEST_TMP) + "/facade/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        etts.setDebugDir(dir);
    }
    std::vector<std::string> speak(const std::string& latin9) {
        TreeRecorder recorder;
        ibString input;
        input.setTextAND(latin9.c_str());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        etts.synteesi(input, {&recorder});
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return recorder.sentences;
    }
    std::string dir;
};

}  // namespace

TEST_F(Facade, OverviewExampleTree) {
    auto s = speak("Tere, maailm!");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0],
              " / T:pau W:pau S:pau T:Tere W:tere S:te S:re T:,"
              " / T:pau W:pau S:pau T:maailm W:maailm S:maa S:ilm T:! W:! T:pau W:pau S:pau");
    // The three debug files of the sentence, with its 13 phonemes.
    EXPECT_EQ(slurp(dir + "utt000.m.lab"), "pau\nt\ne\nr\ne\npau\nm\na\na\ni\nl\nm\npau\n");
    std::string lab = slurp(dir + "utt000.lab");
    EXPECT_EQ(std::count(lab.begin(), lab.end(), '\n'), 13);
    EXPECT_EQ(slurp(dir + "000.txt"), " SIL t e r e m a a i l m SIL\n");
}

TEST_F(Facade, SentenceWithoutEndMarkIsCompleted) {
    auto s = speak("Tere");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0], " / T:pau W:pau S:pau T:Tere W:tere S:te S:re T:pau W:pau S:pau");
    // A complete sentence followed by an incomplete one: both, in order.
    s = speak("Tere. Seaded");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1], " / T:pau W:pau S:pau T:Seaded W:seaded S:sea S:ded T:pau W:pau S:pau");
}

TEST_F(Facade, MarkedSentencesGetTheirOwnFiles) {
    auto s = speak("#M#a1# Tere. #M#a2# Kuidas? #M#../up# Jah!");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(dir + "a1.lab"));
    EXPECT_TRUE(std::filesystem::exists(dir + "a2.m.lab"));
    // An id with a "/" names no file, inside or outside the directory.
    EXPECT_FALSE(std::filesystem::exists(dir + "../up.lab"));
    EXPECT_FALSE(std::filesystem::exists(dir + "../up.m.lab"));
    EXPECT_EQ(slurp(dir + "000.txt"), "a1 SIL t e r e SIL\na2 SIL k u i d a s SIL\n../up SIL j a h SIL\n");
}

// --- Java-path requests: stop, one request at a time, nesting ---------------

namespace {

using speech_support::Bytes;
using speech_support::CollectingDriver;

const char* const kTwo = "Tere, maailm! Kuidas l\344heb?";
const char* const kThree = "Tere. Kuidas l\344heb? Hommikul paistis p\344ike.";

class FacadeRequest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::internal::CaptureStderr();
        etts.jniinit(ETTS_DEMO_DATA);
        testing::internal::GetCapturedStderr();
    }
    // The audio of txt; out gets what the request wrote on standard output and standard error.
    static Bytes speak(const char* txt, CollectingDriver& d, size_t chunk = 4096, std::string* out = nullptr) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(etts.jnisynt(txt, d, chunk));
        std::string written = testing::internal::GetCapturedStdout();
        written += testing::internal::GetCapturedStderr();
        if (out) *out = written;
        return d.bytes;
    }
    static Bytes alone(const char* txt, size_t chunk = 4096) {
        CollectingDriver d;
        return speak(txt, d, chunk);
    }
};

struct EndCase {
    const char* name;
    bool stopInsteadOfRefusing;
};

class FacadeEnd : public FacadeRequest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(FacadeEnd, AnEndedRequestSpeaksNoLaterSentence) {
    CollectingDriver whole;
    speak(kThree, whole, 1024);
    CollectingDriver d;
    if (GetParam().stopInsteadOfRefusing)
        d.hook = [](size_t n) {
            if (n == 1) etts.stop();
        };
    else
        d.answer = 0;  // what the Java driver answers to a negative callback result
    speak(kThree, d, 1024);
    EXPECT_EQ(d.chunks, 1u);
    EXPECT_GT(whole.chunks, 1u);
    // The next request is whole.
    EXPECT_TRUE(alone(kThree, 1024) == whole.bytes);
}

// The text is the user's: a Java request writes none of it anywhere, even
// when the debug request's trace is on.
TEST_F(FacadeRequest, AJavaRequestWritesNothing) {
    std::ostringstream trace;
    etts.setTrace(&trace);
    CollectingDriver d;
    std::string out;
    speak("Salajane PIN on 4321. Kood @@@ \x01!", d, 4096, &out);
    etts.setTrace(&std::cout);
    EXPECT_EQ(out, "");
    EXPECT_EQ(trace.str(), "");
    EXPECT_GT(d.chunks, 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, FacadeEnd, ::testing::Values(EndCase{"Stop", true}, EndCase{"Refusal", false}),
                         [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

TEST_F(FacadeRequest, StopFromAnotherThreadEndsTheRequest) {
    const Bytes whole = alone(kThree, 512);
    std::atomic<bool> started{false};
    CollectingDriver d;
    d.hook = [&](size_t) { started = true; };
    testing::internal::CaptureStdout();
    std::thread request([&] { etts.jnisynt(kThree, d, 512); });
    while (!started) std::this_thread::yield();
    etts.stop();
    request.join();
    testing::internal::GetCapturedStdout();
    EXPECT_LT(d.bytes.size(), whole.size() / 2);
    EXPECT_TRUE(alone(kThree, 512) == whole);
}

TEST_F(FacadeRequest, AStopWithoutARequestSilencesNothing) {
    const Bytes ref = alone(kTwo);
    etts.stop();
    EXPECT_TRUE(alone(kTwo) == ref);
    // A ticket taken before the stop: the request had begun, so it ends.
    const unsigned long ticket = etts.stopTicket();
    etts.stop();
    CollectingDriver d;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(etts.jnisynt(kTwo, d, 4096, ticket, etts.settings()));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(d.chunks, 0u);
}

TEST_F(FacadeRequest, NestedCallsAreRefusedAndTheOuterRequestGoesOn) {
    const Bytes ref = alone(kTwo);
    CollectingDriver d;
    std::vector<bool> nested;
    d.hook = [&](size_t n) {
        if (n != 1) return;
        EXPECT_TRUE(etts.insideRequest());
        CollectingDriver inner;
        nested.push_back(etts.jnisynt(kTwo, inner, 4096));
        nested.push_back(etts.jniinit(ETTS_DEMO_DATA));
        nested.push_back(etts.jnishut());
        EXPECT_EQ(inner.chunks, 0u);
    };
    EXPECT_TRUE(speak(kTwo, d) == ref);
    EXPECT_EQ(nested, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(etts.insideRequest());
}

TEST_F(FacadeRequest, ConcurrentRequestsTakeTurns) {
    const std::vector<std::pair<const char*, size_t>> work = {{kTwo, 4096}, {kThree, 1024}, {"Jah!", 2}};
    std::vector<Bytes> refs;
    for (const auto& w : work) refs.push_back(alone(w.first, w.second));
    // The scanner's trace goes to the real standard output from every thread.
    std::vector<std::vector<Bytes>> got(work.size());
    std::vector<std::thread> threads;
    for (size_t t = 0; t < work.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3; ++i) {
                CollectingDriver d;
                etts.jnisynt(work[t].first, d, work[t].second);
                got[t].push_back(d.bytes);
            }
        });
    for (auto& th : threads) th.join();
    for (size_t t = 0; t < work.size(); ++t)
        for (const Bytes& b : got[t]) EXPECT_TRUE(b == refs[t]) << work[t].first;
}

}  // namespace

// --- Loading: the status says whether everything loaded -------------------

namespace {

struct LoadCase {
    const char* name;
    std::vector<const char*> missing;  // files left out of a copy of the demo data
    const char* what;                  // how the one summary line names what failed
};

class FacadeLoad : public FacadeRequest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(FacadeLoad, AFailedLoadLeavesNothingAndSaysSoOnce) {
    const LoadCase& c = GetParam();
    const std::string dir = std::string(ETTS_TEST_TMP) + "/facade-load/" + c.name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* f : {"vork.htsvoice", "stems.gzxt", "format.gzxt"})
        if (std::find_if(c.missing.begin(), c.missing.end(), [&](const char* m) { return std::string(m) == f; }) ==
            c.missing.end())
            std::filesystem::copy_file(std::string(ETTS_DEMO_DATA) + "/" + f, dir + "/" + f);
    const Bytes ref = alone(kTwo);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(etts.jniinit(dir.c_str()));
    const std::string err = test_support::logged(testing::internal::GetCapturedStderr());
    const std::string summary = std::string("Error: ") + c.what + " could not be loaded from " + dir +
                                "; nothing is loaded\n";
    ASSERT_GE(err.size(), summary.size()) << err;
    EXPECT_EQ(err.substr(err.size() - summary.size()), summary) << err;
    EXPECT_EQ(err.find(summary), err.size() - summary.size()) << "said once: " << err;
    // Not even the part that loaded is left to speak with.
    EXPECT_EQ(etts.getSampleRate(), 0u);
    EXPECT_EQ(Nivo_tts::getAna().stemCount() + Nivo_tts::getAna().formativeCount(), 0u);
    EXPECT_TRUE(alone(kTwo).empty());

    testing::internal::CaptureStderr();
    EXPECT_TRUE(etts.jniinit(ETTS_DEMO_DATA));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(alone(kTwo) == ref);
}

INSTANTIATE_TEST_SUITE_P(Missing, FacadeLoad,
                         ::testing::Values(LoadCase{"Stems", {"stems.gzxt"}, "the dictionaries"},
                                           LoadCase{"Voice", {"vork.htsvoice"}, "the voice"},
                                           LoadCase{"All", {"vork.htsvoice", "stems.gzxt", "format.gzxt"},
                                                    "the voice and the dictionaries"}),
                         [](const ::testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.name); });

}  // namespace
