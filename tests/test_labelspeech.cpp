// The speech a request streams is the speech libHTSEngine makes from the
// same sentences' label files: the engine gets each label line as it would
// read it from the file, so it picks the same models.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EttsGlobals.h"
#include "HTSaudio.h"
#include "SoundDriver.h"
#include "ibString.h"

namespace {

using Bytes = std::vector<unsigned char>;

class Collector : public SoundDriver {
public:
    int write(char* buff, size_t, size_t buff_size) override {
        bytes.insert(bytes.end(), buff, buff + buff_size);
        return 1;
    }
    Bytes bytes;
};

// What the engine itself makes of a label file, on an engine of its own,
// clipped and converted as it does before it hands samples to its audio
// module, as little-endian bytes.
Bytes fromLabelFile(const std::string& path) {
    HTS_Engine ref;
    std::memset(&ref, 0, sizeof ref);
    HTS_Engine_initialize(&ref);
    std::string voice = std::string(ETTS_DEMO_DATA) + "/vork.htsvoice";
    char* voices[] = {&voice[0]};
    Bytes out;
    if (HTS_Engine_load(&ref, voices, 1) && HTS_Engine_synthesize_from_fn(&ref, path.c_str())) {
        for (size_t i = 0; i < HTS_Engine_get_nsamples(&ref); ++i) {
            const double x = HTS_Engine_get_generated_speech(&ref, i);
            const short s = x > 32767.0 ? 32767 : x < -32768.0 ? -32768 : static_cast<short>(x);
            const unsigned short u = static_cast<unsigned short>(s);
            out.push_back(static_cast<unsigned char>(u & 0xFF));
            out.push_back(static_cast<unsigned char>(u >> 8));
        }
    }
    HTS_Engine_refresh(&ref);
    HTS_Engine_clear(&ref);
    HTS_Audio_release_interface(&ref.audio);
    return out;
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
    }
};

TEST_P(LabelSpeech, StreamedPcmEqualsTheEngineOnTheLabelFiles) {
    const SpeechCase& c = GetParam();
    const std::string dir = std::string(ETTS_TEST_TMP) + "/labelspeech/" + c.name + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    etts.setDebugDir(dir);

    testing::internal::CaptureStdout();
    Collector streamed;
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
        SpeechCase{"OnePhrase", "#M#a# Tere hommikust.", {"a"}},
        SpeechCase{"TwoPhrases", "#M#a# Tere, maailm!", {"a"}},
        SpeechCase{"ThreePhrases", "#M#a# Tere, kallis maailm, kuidas l\xe4heb?", {"a"}},
        SpeechCase{"Paragraph",
                   "#M#p1# Eesti keel on l\xe4\xe4nemeresoome keel. "
                   "#M#p2# Seda r\xe4\xe4gib emakeelena umbes miljon inimest, peamiselt Eestis. "
                   "#M#p3# Kirjakeel p\xf5hineb p\xf5hjaeesti murretel, aga l\xf5unaeesti murded on omap\xe4rased. "
                   "#M#p4# Kas sa tuled homme, kui ilm on ilus, meiega mere\xe4\xe4rde? "
                   "#M#p5# Jah!",
                   {"p1", "p2", "p3", "p4", "p5"}}),
    [](const ::testing::TestParamInfo<SpeechCase>& i) { return std::string(i.param.name); });

}  // namespace
