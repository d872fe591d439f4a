// The request pipeline end to end, below JNI: scanner, tree, label printer,
// engine with the demo voice, audio module and a recording sound driver.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "HTSEng.h"
#include "SoundDriver.h"
#include "PrintMan.h"
#include "PrtLab.h"
#include "PrtMonoLab.h"
#include "PrtPhSeq.h"
#include "Tokenizer.h"
#include "Utterance.h"
#include "frontend_support.h"
#include "ibStdin.h"
#include "ibString.h"
#include "nivo_tts.h"

namespace {

// Marks every chunk in the standard output stream, between the scanner's
// trace lines, so the test can see what happened in which order.
class MarkingDriver : public SoundDriver {
public:
    int write(char*, size_t, size_t size) override {
        // Each call adds one size here and one mark to stdout, so the n-th mark in the captured
        // text belongs to chunks[n-1]. The first test relies on this to carry a count of marks
        // over to indexes in the vector.
        chunks.push_back(size);
        std::fputs("CHUNK\n", stdout);
        return 1;
    }
    std::vector<size_t> chunks;
};

int speak(HTSEng& engine, const std::string& text) {
    Utterance utt{&Nivo_tts::getAna()};
    PrintMan printMan;
    PrtLab prtLab;
    prtLab.setHTSeng(&engine);
    printMan.addPrinter(&prtLab);
    ibString input;
    input.setTextAND(text.c_str());
    return Tokenizer::tokenize(&input, &utt, &printMan);
}

// One engine is loaded for the whole suite and shared by its tests, so a driver set on it stays
// set until a test takes it off again.
class Pipeline : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine = new HTSEng;
        ASSERT_EQ(engine->init(ETTS_DEMO_DATA), 1);
    }
    static void TearDownTestSuite() {
        delete engine;
        engine = nullptr;
    }
    static HTSEng* engine;
};
HTSEng* Pipeline::engine = nullptr;

}  // namespace

TEST_F(Pipeline, FirstSentenceIsSpokenBeforeTheSecondIsScanned) {
    MarkingDriver driver;
    engine->setCalback(&driver, 4096);
    testing::internal::CaptureStdout();
    speak(*engine, "Tere, maailm! Kuidas?");
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    // The driver is a local of this test while the engine lives on, so its pointer is taken out of
    // the engine before it goes out of scope.
    engine->setCalback(nullptr, 0);

    // The number in a trace line is the token's length: 1 for "!", 6 for "Kuidas".
    size_t excl = out.find("token(1) :!\n");
    size_t kuidas = out.find("token(6) :Kuidas\n");
    ASSERT_NE(excl, std::string::npos) << out;
    ASSERT_NE(kuidas, std::string::npos) << out;
    size_t firstChunk = out.find("CHUNK\n");
    // Searching backwards from the second sentence's first token finds the last mark before it. If
    // no sound came that early, the result is npos and the checks below fail.
    size_t lastChunkOfFirst = out.rfind("CHUNK\n", kuidas);
    ASSERT_NE(firstChunk, std::string::npos);
    EXPECT_GT(firstChunk, excl) << "audio before the sentence was complete";
    EXPECT_NE(lastChunkOfFirst, std::string::npos);
    EXPECT_LT(lastChunkOfFirst, kuidas);
    // The second sentence is spoken after it was scanned.
    EXPECT_NE(out.find("CHUNK\n", kuidas), std::string::npos);
    // Full chunks, except the last of each sentence, which is shorter but never empty.
    size_t inFirst = 0;
    // When no mark is left, find returns npos, the largest size_t, which is not below kuidas, so
    // the loop ends.
    for (size_t at = out.find("CHUNK\n"); at < kuidas; at = out.find("CHUNK\n", at + 1)) ++inFirst;
    ASSERT_GT(inFirst, 0u);
    ASSERT_GT(driver.chunks.size(), inFirst);
    for (size_t i = 0; i < driver.chunks.size(); ++i) {
        // With 5 marks before "Kuidas", index 4 ends the first sentence. The assertion that
        // inFirst is above 0 keeps the subtraction from wrapping round.
        bool lastOfSentence = i == inFirst - 1 || i == driver.chunks.size() - 1;
        if (lastOfSentence) {
            EXPECT_GT(driver.chunks[i], 0u);
            EXPECT_LE(driver.chunks[i], 4096u);
        } else {
            EXPECT_EQ(driver.chunks[i], 4096u) << "chunk " << i;
        }
    }
}

TEST_F(Pipeline, UnfinishedLastSentenceIsSpokenToo) {
    MarkingDriver driver;
    engine->setCalback(&driver, 4096);
    testing::internal::CaptureStdout();
    // No closing punctuation follows the word, so only the end of the input can complete this
    // sentence.
    speak(*engine, "Seaded");
    testing::internal::GetCapturedStdout();
    engine->setCalback(nullptr, 0);
    EXPECT_FALSE(driver.chunks.empty());
}

namespace {

// Runs the scanner over text with the label, mono label and phoneme sequence
// printers, writing their files into dir when it is not empty.
int scanWithPrinters(const std::string& text, const std::string& dir) {
    Utterance utt{&Nivo_tts::getAna()};
    PrintMan printMan;
    PrtLab prtLab;
    PrtMonoLab mono;
    PrtPhSeq seq;
    if (!dir.empty()) {
        prtLab.setOutPath(dir);
        mono.setOutPath(dir);
        seq.setOutPath(dir + "000.txt");
    }
    printMan.addPrinter(&prtLab);
    printMan.addPrinter(&mono);
    printMan.addPrinter(&seq);
    ibString input;
    input.setTextAND(text.c_str());
    return Tokenizer::tokenize(&input, &utt, &printMan);
}

}  // namespace

// Any byte string goes through scanner, analyser, syllabifier and every printer
// without a crash (the sanitizer build checks memory on the way).  The inputs
// that once broke something, marks that name files among them, write their
// debug files; the random ones only build the lines, since rewriting the
// same files for each of them checks nothing more and costs most of the time.
TEST(PipelineRobustness, RandomBytesAndCrashVectors) {
    const std::vector<std::string> vectors = {
        "",
        ".",
        ",",
        ":",
        "!?!?",
        "#",
        "#M#",
        "#M##",
        "#M#" + std::string(30, 'a') + "#",
        std::string("a\0b.", 4),
        "1.2.3.4.5.",
        "...,,,:::",
        "\xA2\xA2\xA2.",
        "\xFF\xFE\xE9.",
        "x, , , , .",
        "pst. tyyp! aoo? kaoo.",
        "A" + std::string(7000, 'b') + ".",
        "hahahahahahahahahahahahahahahahahahahah.",
    };
    const std::string dir = std::string(ETTS_TEST_TMP) + "/robust/";
    const std::string mk = "mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(mk.c_str()), 0);
    testing::internal::CaptureStdout();
    for (const std::string& t : vectors) EXPECT_EQ(scanWithPrinters(t, dir), 1) << t;

    std::mt19937 rng(12345);
    const std::string alphabet = frontend_support::L9("aeiouõäöüstkmplrnhv .,:!?#M0123456789šž-\"\\/");
    for (int i = 0; i < 300; ++i) {
        std::string t;
        for (size_t k = 0, n = rng() % 80; k < n; ++k) t += alphabet[rng() % alphabet.size()];
        EXPECT_EQ(scanWithPrinters(t, ""), 1) << t;
    }
    for (int i = 0; i < 50; ++i) {
        std::string t;
        for (size_t k = 0, n = rng() % 200; k < n; ++k) t += static_cast<char>(rng() % 255 + 1);
        EXPECT_EQ(scanWithPrinters(t, ""), 1) << t;
    }
    testing::internal::GetCapturedStdout();
}

namespace {

// Counts chunks and the sentences the printers were shown.
class Counter : public Printer, public SoundDriver {
public:
    void doCloseFile() override { ++sentences; }
    int write(char*, size_t, size_t) override {
        ++chunks;
        return 1;
    }
    int sentences = 0;
    int chunks = 0;
};

// Every entry of dir but "." and "..".  A failing readdir (EOVERFLOW from a
// 32-bit readdir on a file system with 64-bit entry offsets) fails the test
// rather than cutting the list short.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        for (;;) {
            errno = 0;
            const dirent* e = readdir(d);
            if (!e) {
                EXPECT_EQ(errno, 0) << "readdir " << dir << ": " << std::strerror(errno);
                break;
            }
            if (e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.')) names.push_back(e->d_name);
        }
        closedir(d);
    } else {
        ADD_FAILURE() << "opendir " << dir << ": " << std::strerror(errno);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The debug request does what its settings say: no trace, no files and no
// synthesis unless asked, and the text after an overlong token is spoken.
TEST(DebugRequest, SettingsDecideTraceFilesAndSpeech) {
    Nivo_tts tts;
    tts.jniinit(ETTS_DEMO_DATA);
    // The scanner's own buffer: the normalizing source would give it a larger one.
    tts.setNormalize(false);
    const std::string dir = std::string(ETTS_TEST_TMP) + "/debugrequest/";
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    tts.setDebugDir(dir);
    const std::string text = "Tere. " + std::string(9000, 'x') + frontend_support::L9(" Kuidas läheb?");
    const struct {
        bool trace, files, speech;
    } cases[] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}, {true, true, true},
    };
    for (const auto& c : cases) {
        std::ostringstream trace;
        tts.setTrace(c.trace ? &trace : nullptr);
        tts.setDebugFiles(c.files);
        tts.setDebugSpeech(c.speech);
        Counter counter;
        tts.getEngine().setCalback(&counter, 4096);
        std::istringstream in(text);
        ibStdin input(in);
        testing::internal::CaptureStdout();
        const int result = tts.synteesi(input, {&counter});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        tts.getEngine().setCalback(nullptr, 0);

        EXPECT_EQ(result, -1);
        EXPECT_EQ(counter.sentences, 2);
        EXPECT_EQ(counter.chunks > 0, c.speech);
        EXPECT_EQ(trace.str().find("token(4) :Tere\ntoken(1) :.\npuffer full error") == 0, c.trace) << trace.str();
        const std::vector<std::string> files = filesIn(dir);
        EXPECT_EQ(!files.empty(), c.files);
        EXPECT_EQ(std::count(files.begin(), files.end(), "000.txt"), c.files ? 1 : 0);
        ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    }
}
