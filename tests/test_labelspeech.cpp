// The speech a request streams is the speech libHTSEngine makes from the
// same sentences' label files: the engine gets each label line as it would
// read it from the file, so it picks the same models.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EttsGlobals.h"
#include "ibString.h"
#include "speech_support.h"

namespace {

using speech_support::Bytes;

// What the engine itself makes of a label file.
Bytes fromLabelFile(const std::string& path) {
    return speech_support::engineSpeech(
        ETTS_DEMO_DATA, [&](HTS_Engine& e) { return HTS_Engine_synthesize_from_fn(&e, path.c_str()) == TRUE; });
}

struct SpeechCase {
    const char* name;
    const char* text;  // Latin-9; every sentence named by a mark
    std::vector<std::string> ids;
};

void PrintTo(const SpeechCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelSpeech : public ::testing::TestWithParam<SpeechCase> {
protected:
    static void SetUpTestSuite() {
        testing::internal::CaptureStderr();
        etts.jniinit(ETTS_DEMO_DATA);
        testing::internal::GetCapturedStderr();
        // Whole sentences: one engine call each, as on a label file.
        etts.setPhraseStreaming(false);
    }
    static void TearDownTestSuite() { etts.setPhraseStreaming(true); }
};

TEST_P(LabelSpeech, StreamedPcmEqualsTheEngineOnTheLabelFiles) {
    const SpeechCase& c = GetParam();
    const std::string dir = std::string(ETTS_TEST_TMP) + "/labelspeech/" + c.name + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    etts.setDebugDir(dir);

    testing::internal::CaptureStdout();
    speech_support::CollectingDriver streamed;
    ASSERT_TRUE(etts.jnisynt(c.text, streamed, 4096));
    // The debug request writes the label file of every sentence.
    ibString input;
    input.setTextAND(c.text);
    etts.synteesi(input);
    testing::internal::GetCapturedStdout();

    Bytes expected;
    for (const std::string& id : c.ids) {
        const std::string lab = dir + id + ".lab";
        ASSERT_TRUE(std::filesystem::exists(lab)) << lab;
        const Bytes b = fromLabelFile(lab);
        ASSERT_FALSE(b.empty()) << lab;
        expected.insert(expected.end(), b.begin(), b.end());
    }
    ASSERT_EQ(streamed.bytes.size(), expected.size());
    EXPECT_TRUE(streamed.bytes == expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, LabelSpeech,
    ::testing::Values(
        SpeechCase{"OnePhrase", "#M#a# Tere hommikust.", {"a"}}, SpeechCase{"TwoPhrases", "#M#a# Tere, maailm!", {"a"}},
        SpeechCase{"ThreePhrases", "#M#a# Tere, kallis maailm, kuidas l\344heb?", {"a"}},
        SpeechCase{"Paragraph",
                   "#M#p1# Eesti keel on l\344\344nemeresoome keel. "
                   "#M#p2# Seda r\344\344gib emakeelena umbes miljon inimest, peamiselt Eestis. "
                   "#M#p3# Kirjakeel p\365hineb p\365hjaeesti murretel, aga l\365unaeesti murded on omap\344rased. "
                   "#M#p4# Kas sa tuled homme, kui ilm on ilus, meiega mere\344\344rde? "
                   "#M#p5# Jah!",
                   {"p1", "p2", "p3", "p4", "p5"}}),
    [](const ::testing::TestParamInfo<SpeechCase>& i) { return std::string(i.param.name); });

}  // namespace
