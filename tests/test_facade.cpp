// The facade's debug request, as the native driver uses it: the tree it
// builds, the files it writes, and sentences left without an end mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Phrase.h"
#include "Printer.h"
#include "Syllable.h"
#include "Token.h"
#include "Word.h"
#include "ibString.h"
#include "EttsGlobals.h"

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
