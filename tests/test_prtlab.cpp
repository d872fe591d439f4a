#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HTSEng.h"
#include "SoundDriver.h"
#include "MToken.h"
#include "Phoneme.h"
#include "Phrase.h"
#include "PrintMan.h"
#include "PrtLab.h"
#include "Syllable.h"
#include "Token.h"
#include "Utterance.h"
#include "Word.h"
#include "test_support.h"
#include "nivo_tts.h"

namespace fs = std::filesystem;

namespace {

using test_support::addTokens;

// Records what would be handed to the engine instead of synthesizing: one
// entry per call the engine would receive (PrtLab::printLines makes none
// without lines; PrtLabEngine below checks that on the real engine).
class RecordingLab : public PrtLab {
public:
    void printLines() override {
        if (labs.empty()) return;
        std::vector<std::string> lines;
        for (char* l : labs) lines.emplace_back(l);
        calls.push_back(lines);
        for (char* l : labs) lineLengths.push_back(std::strlen(l));
    }
    void printLine() override {
        PrtLab::printLine();
        maxKept = std::max(maxKept, labs.size());
        if (stopFileAfter > 0 && labs.size() == stopFileAfter) {
            stopFileAfter = 0;
            setPrintToFile(false);
        }
    }

    std::vector<std::vector<std::string>> calls;
    std::vector<size_t> lineLengths;
    size_t maxKept = 0;
    size_t stopFileAfter = 0;  // turn file output off after this many lines
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l;
    return s;
}

// p3 of a label line: the current phoneme, between "-" and "+".
std::string currentPhoneme(const std::string& line) {
    const size_t a = line.find('-');
    const size_t b = line.find('+', a);
    return line.substr(a + 1, b - a - 1);
}

fs::path freshDir(const std::string& name) {
    fs::path d = fs::path(ETTS_TEST_TMP) / "prtlab" / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

class PrtLabTest : public ::testing::Test {
protected:
    void print(const std::vector<std::string>& tokens, const std::string& id = "") {
        Utterance u{&Nivo_tts::getAna()};
        ASSERT_TRUE(addTokens(u, tokens, id));
        man.PrintTree(&u);
    }

    HTSEng engine;  // never asked to synthesize: RecordingLab intercepts
    RecordingLab lab;
    PrintMan man;

    void SetUp() override { man.addPrinter(&lab); }
};

// Phrase 1: pause, "kala" (ka la), ","; phrase 2: pause, "kalana" (ka la na),
// ".", closing pause.
const std::vector<std::string> kKalaKalana = {"kala", ",", "kalana", "."};

TEST_F(PrtLabTest, WorkedExampleLinesByteForByte) {
    lab.setHTSeng(&engine);
    print(kKalaKalana);
    ASSERT_EQ(lab.calls.size(), 1u);
    const std::vector<std::string>& l = lab.calls[0];
    ASSERT_EQ(l.size(), 13u);

    struct Case {
        size_t index;
        const char* line;
    };
    const Case cases[] = {
        // the pause opening the sentence
        {0,
         "x^x-pau+k=a@0_0/A:x_x_x/B:-1--1-1@0-0&0-2#-1--1$-1--1!-1--1;-1--1|x/C:-1+-1+2"
         "/D:x_x/E:x+1@0+1&-1+-1#-1+-1/F:x_2/G:x_x/H:3=2^0=1|x/I:5=3/J:8+5-2\n"},
        // the first phoneme of "kala"
        {1,
         "x^pau-k+a=l@0_1/A:-1_-1_1/B:-1--1-2@0-1&1-1#-1--1$-1--1!-1--1;-1--1|x/C:-1+-1+2"
         "/D:x_1/E:x+2@1+0&-1+-1#-1+-1/F:x_1/G:x_x/H:3=2^0=1|x/I:5=3/J:8+5-2\n"},
        // the pause opening phrase 2: its neighbours run across the phrase border
        {5,
         "l^a-pau+k=a@0_0/A:-1_-1_2/B:-1--1-1@0-0&0-4#-1--1$-1--1!-1--1;-1--1|x/C:-1+-1+2"
         "/D:x_2/E:x+1@0+2&-1+-1#-1+-1/F:x_3/G:3_2/H:5=3^1=0|x/I:x=x/J:8+5-2\n"},
        // the pause closing the sentence: c1 "x" but c2 "-1"
        {12,
         "n^a-pau+x=x@0_0/A:-1_-1_2/B:-1--1-1@0-0&4-0#-1--1$-1--1!-1--1;-1--1|x/C:x+-1+x"
         "/D:x_3/E:x+1@2+0&-1+-1#-1+-1/F:x_x/G:3_2/H:5=3^1=0|x/I:x=x/J:8+5-2\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(l[c.index], c.line) << "line " << c.index;
}

TEST_F(PrtLabTest, TereMaailmIsThirteenLinesInOneEngineCall) {
    lab.setHTSeng(&engine);
    print({"Tere", ",", "maailm", "!"});
    ASSERT_EQ(lab.calls.size(), 1u);
    const std::vector<std::string>& l = lab.calls[0];
    const std::vector<std::string> phones = {"pau", "t", "e", "r", "e", "pau", "m", "a", "a", "i", "l", "m", "pau"};
    ASSERT_EQ(l.size(), phones.size());
    for (size_t i = 0; i < l.size(); ++i) EXPECT_EQ(currentPhoneme(l[i]), phones[i]) << "line " << i;

    // The word "!" has no syllables: its size is 1 + 0 - 1000000 and shows
    // as the next-word size of "maailm", right before "/G:".
    EXPECT_NE(l[11].find("/F:x_-999999/G:"), std::string::npos) << l[11];
    EXPECT_NE(l[12].find("/D:x_-999999/E:"), std::string::npos) << l[12];
}

TEST_F(PrtLabTest, EveryLineEndsWithOneLineFeedBeforeItsNul) {
    lab.setHTSeng(&engine);
    print({"Tere", ",", "maailm", "!"});
    ASSERT_EQ(lab.calls.size(), 1u);
    ASSERT_EQ(lab.lineLengths.size(), lab.calls[0].size());
    for (size_t i = 0; i < lab.calls[0].size(); ++i) {
        const std::string& line = lab.calls[0][i];
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "line " << i;
        EXPECT_EQ(lab.lineLengths[i], line.size());
        // the token part is empty: the word part runs straight into the phrase part
        const size_t f = line.find("/F:");
        const size_t g = line.find("/G:");
        ASSERT_NE(f, std::string::npos);
        EXPECT_EQ(line.find('/', f + 3), g) << line;
    }
}

TEST_F(PrtLabTest, SentenceOfPunctuationOnlyStillHasItsPauses) {
    lab.setHTSeng(&engine);
    print({",", "."});
    ASSERT_EQ(lab.calls.size(), 1u);
    ASSERT_EQ(lab.calls[0].size(), 3u);
    for (const std::string& line : lab.calls[0]) {
        EXPECT_EQ(currentPhoneme(line), "pau");
        // a pause syllable's /B: part: -1, -1 and its one phoneme
        EXPECT_EQ(line.find("/B:-1--1-1@"), line.find("/B:")) << line;
    }
}

TEST_F(PrtLabTest, TwoSentencesTwoCallsNothingCarriedOver) {
    lab.setHTSeng(&engine);
    print({"kala", "."});
    print({"Tere", ",", "maailm", "!"});
    ASSERT_EQ(lab.calls.size(), 2u);
    EXPECT_EQ(lab.calls[0].size(), 6u);
    EXPECT_EQ(lab.calls[1].size(), 13u);
}

TEST_F(PrtLabTest, NoEngineBoundLinesAreNotKeptButFileIsWritten) {
    const fs::path dir = freshDir("noengine");
    lab.setOutPath(dir.string() + "/");
    print({"kala", "."}, "k1");
    EXPECT_TRUE(lab.calls.empty());
    EXPECT_EQ(lab.maxKept, 0u);
    const std::string text = readFile(dir / "k1.lab");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
}

TEST_F(PrtLabTest, LabelFileHoldsExactlyTheEngineLines) {
    const fs::path dir = freshDir("file");
    lab.setHTSeng(&engine);
    lab.setOutPath(dir.string() + "/");
    print(kKalaKalana, "s01");
    ASSERT_EQ(lab.calls.size(), 1u);
    EXPECT_EQ(readFile(dir / "s01.lab"), joined(lab.calls[0]));
}

TEST_F(PrtLabTest, PrintUttToFileWritesTheTextFirstTheEngineNeverSeesIt) {
    const fs::path dir = freshDir("utt");
    lab.setHTSeng(&engine);
    lab.setOutPath(dir.string() + "/");
    lab.setPrintUttToFile(true);
    print({"Tere", ",", "maailm", "!"}, "u");
    ASSERT_EQ(lab.calls.size(), 1u);
    EXPECT_EQ(readFile(dir / "u.lab"), "Tere ,  maailm !  \n" + joined(lab.calls[0]));
    for (const std::string& line : lab.calls[0]) EXPECT_EQ(line.find("Tere"), std::string::npos);
}

TEST_F(PrtLabTest, EmptyIdNamesTheFileAfterTheSentenceNumber) {
    const fs::path dir = freshDir("empty");
    lab.setHTSeng(&engine);
    lab.setOutPath(dir.string() + "/");
    print({"kala", "."});
    print({"Tere", ",", "maailm", "!"});
    ASSERT_EQ(lab.calls.size(), 2u);
    // Both trees are sentence 0 of their own: the second replaces the first.
    EXPECT_EQ(readFile(dir / "utt000.lab"), joined(lab.calls[1]));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(PrtLabTest, PrintToFileOffMidSentenceSynthesizesWhatWasCollected) {
    const fs::path dir = freshDir("mid");
    lab.setHTSeng(&engine);
    lab.setOutPath(dir.string() + "/");
    lab.stopFileAfter = 3;
    print({"Tere", ",", "maailm", "!"}, "m");
    ASSERT_EQ(lab.calls.size(), 2u);
    EXPECT_EQ(lab.calls[0].size(), 3u);
    EXPECT_EQ(lab.calls[1].size(), 10u);
    EXPECT_EQ(readFile(dir / "m.lab"), joined(lab.calls[0]));
}

// Ids come from the input text; none may place a file outside the directory
// or name another file in it.
TEST_F(PrtLabTest, UnsafeIdsGetNoFileButStillReachTheEngine) {
    const fs::path root = freshDir("ids");
    const fs::path dir = root / "out";
    fs::create_directories(dir / "a");
    lab.setHTSeng(&engine);
    lab.setOutPath(dir.string() + "/");

    const std::string ids[] = {"../x", "a/b", std::string("000.txt\0x", 9), "/etc"};
    for (const std::string& id : ids) print({"kala", "."}, id);
    EXPECT_EQ(lab.calls.size(), 4u);

    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(root)) found.push_back(fs::relative(e.path(), root).string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"out", "out/a"}));

    // ".." has no "/": its file "...lab" stays in the directory.
    print({"kala", "."}, "..");
    EXPECT_TRUE(fs::exists(dir / "...lab"));
}

TEST_F(PrtLabTest, UnopenableFileDropsOutputNotSpeech) {
    const fs::path dir = freshDir("missing") / "nonexistent";
    lab.setHTSeng(&engine);
    lab.setOutPath(dir.string() + "/");
    print({"kala", "."}, "k");
    ASSERT_EQ(lab.calls.size(), 1u);
    EXPECT_EQ(lab.calls[0].size(), 6u);
    EXPECT_FALSE(fs::exists(dir));
}

// The real hand-over: a voiceless engine complains on standard error when it
// is called, so a call shows there and no call leaves it silent.
TEST(PrtLabEngine, PrintLinesCallsTheEngineOnlyWithLines) {
    HTSEng engine;
    PrtLab lab;
    lab.setHTSeng(&engine);
    ::testing::internal::CaptureStderr();
    lab.setPrintToFile(false);  // closes with nothing collected
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    Utterance u{&Nivo_tts::getAna()};
    ASSERT_TRUE(addTokens(u, {"kala", "."}));
    PrintMan man;
    man.addPrinter(&lab);
    ::testing::internal::CaptureStderr();
    man.PrintTree(&u);
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
}

// Counts the audio instead of handing it to Java.
class CountingDriver : public SoundDriver {
public:
    int write(char*, size_t, size_t buff_size) override {
        ++chunks;
        bytes += buff_size;
        return 1;
    }
    size_t chunks = 0;
    size_t bytes = 0;
};

TEST(PrtLabEngine, DemoVoiceSpeaksTheSentence) {
    HTSEng engine;
    ASSERT_EQ(engine.init(ETTS_DEMO_DATA), 1);
    CountingDriver driver;
    engine.setCalback(&driver, 4096);
    PrtLab lab;
    lab.setHTSeng(&engine);
    PrintMan man;
    man.addPrinter(&lab);
    Utterance u{&Nivo_tts::getAna()};
    ASSERT_TRUE(addTokens(u, {"Tere", ",", "maailm", "!"}));
    ::testing::internal::CaptureStderr();
    man.PrintTree(&u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(driver.chunks, 1u);
    EXPECT_GT(driver.bytes, 4096u);
    engine.setCalback(nullptr, 0);
}

}  // namespace

// The counts come from the sentence index; a printer shown every node twice
// (added twice) or shown nodes outside a walk still gets the walking answers.
TEST(PrtLabIndex, AddedTwiceGivesEveryLineTwice) {
    HTSEng engine;
    RecordingLab once, twice;
    once.setHTSeng(&engine);
    twice.setHTSeng(&engine);
    PrintMan one, two;
    one.addPrinter(&once);
    two.addPrinter(&twice);
    two.addPrinter(&twice);
    const std::vector<std::string> tokens = {"Tere", ",", "maailm", "12", "!"};
    Utterance u{&Nivo_tts::getAna()};
    ASSERT_TRUE(addTokens(u, tokens));
    one.PrintTree(&u);
    two.PrintTree(&u);
    ASSERT_EQ(once.calls.size(), 1u);
    ASSERT_EQ(twice.calls.size(), 1u);
    std::vector<std::string> doubled;
    for (const std::string& l : once.calls[0]) doubled.insert(doubled.end(), 2, l);
    EXPECT_EQ(twice.calls[0], doubled);
}

TEST(PrtLabIndex, HooksOutsideAWalkIndexTheirOwnTree) {
    HTSEng engine;
    RecordingLab walked, direct;
    walked.setHTSeng(&engine);
    direct.setHTSeng(&engine);
    PrintMan man;
    man.addPrinter(&walked);
    Utterance u{&Nivo_tts::getAna()};
    ASSERT_TRUE(addTokens(u, {"kala", ",", "kalana", "."}));
    man.PrintTree(&u);
    ASSERT_EQ(walked.calls.size(), 1u);
    // The last phoneme's line, its parts asked for bottom up and without the utterance first.
    TreeElm* p = u.getLastChild()->getLastChild()->getFirstChild()->getFirstChild()->getFirstChild();
    direct.doPhoneme(static_cast<Phoneme*>(p));
    direct.doSyllable(static_cast<Syllable*>(p->getParent()));
    direct.doWord(static_cast<Word*>(p->getParent()->getParent()));
    direct.doToken(static_cast<Token*>(p->getParent()->getParent()->getParent()));
    direct.doPhrase(static_cast<Phrase*>(u.getLastChild()));
    direct.doUtterance(&u);
    direct.doPhoneme(static_cast<Phoneme*>(p));
    direct.doCloseFile();
    ASSERT_EQ(direct.calls.size(), 1u);
    EXPECT_EQ(direct.calls[0].back(), walked.calls[0].back());
}
