// The C interface over the process-wide engine, as a C program uses it:
// loading, speaking into callbacks, stopping, the settings and the marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "EttsGlobals.h"
#include "PrintMan.h"
#include "PhraseCutter.h"
#include "PrtLab.h"
#include "Tokenizer.h"
#include "Utterance.h"
#include "ibNormalize.h"
#include "ibString.h"
#include "etts.h"
#include "fifo_support.h"
#include "speech_support.h"
#include "test_support.h"
#include "nivo_tts.h"

namespace {

// What a request delivered: every sample, the size of each call, the marks.
struct Heard {
    std::vector<short> samples;
    std::vector<size_t> calls;
    std::vector<std::pair<std::string, size_t>> marks;
    int answer = 0;                    // what the audio function answers
    void (*during)(Heard&) = nullptr;  // run in the first audio call
    int nested = -1;                   // what during saw
};

// The user pointer must be a Heard that outlives the request. The samples and the call size are
// stored before during runs, so a hook already finds the first chunk recorded, and calls.size() ==
// 1 limits it to that one call. The answer goes back last, which lets a hook finish its work
// before the request is told to stop.
int hear(void* user, const short* samples, size_t count) {
    Heard& h = *static_cast<Heard*>(user);
    h.samples.insert(h.samples.end(), samples, samples + count);
    h.calls.push_back(count);
    if (h.during && h.calls.size() == 1) h.during(h);
    return h.answer;
}

// The position counts samples from the start of the request, so tests can compare it directly with
// samples.size() or with a line's start.
void markHeard(void* user, const char* name, size_t sample) {
    static_cast<Heard*>(user)->marks.emplace_back(name, sample);
}

// One whole request through the C interface. A wrong return code is recorded as a failure but does
// not end the test, and the Heard comes back with whatever arrived. A chunk of 0 asks for the
// default size, and requests made without markup simply leave marks empty.
Heard speak(const std::string& text, unsigned flags = 0, size_t chunk = 0, int expect = ETTS_OK) {
    Heard h;
    EXPECT_EQ(etts_speak(text.c_str(), flags, chunk, hear, markHeard, &h), expect) << text;
    return h;
}

class CApi : public ::testing::Test {
protected:
    // The voice is loaded anew for every test, because some tests end with it closed or a load
    // refused. The message starts as "x" so that the check proves a successful open empties the
    // buffer.
    void SetUp() override {
        char message[256] = "x";
        ASSERT_EQ(etts_open(ETTS_DEMO_DATA, message, sizeof message), ETTS_OK) << message;
        EXPECT_STREQ(message, "");
    }
    // The settings belong to the process-wide engine and would carry over into the next test, so
    // each one a test may change goes back to its usual value here. This also runs when a fatal
    // assertion ended the test early.
    void TearDown() override {
        etts_set_rate(100);
        etts_set_pitch(100);
        etts_set_volume(100);
        etts_set_normalize(1);
        etts_set_phrase_streaming(1);
        etts_set_punctuation(ETTS_PUNCT_NONE);
    }
};

TEST_F(CApi, OpenFailsWithAReason) {
    struct {
        const char* dir;
        int code;
        const char* says;
    } cases[] = {
        {nullptr, ETTS_ERR_ARG, "no data directory"},
        {"", ETTS_ERR_ARG, "no data directory"},
        {"/nonexistent/etts", ETTS_ERR_DATA, "could not be loaded from /nonexistent/etts"},
    };
    for (const auto& c : cases) {
        char message[256] = "";
        // The code, the wording and the shape of the message are checked together: it must hold
        // the expected phrase and stay on one line, with no newline at its end either.
        EXPECT_EQ(etts_open(c.dir, message, sizeof message), c.code);
        EXPECT_NE(std::string(message).find(c.says), std::string::npos) << message;
        EXPECT_EQ(std::string(message).find('\n'), std::string::npos);
        // A short or missing buffer takes what fits.
        char tiny[4] = "xyz";
        // Four bytes leave room for three characters and the terminator, so a string of length 3
        // means the message was cut to fit and still closed.
        etts_open(c.dir, tiny, sizeof tiny);
        EXPECT_EQ(std::string(tiny).size(), 3u);
        etts_open(c.dir, nullptr, 0);
    }
    // The failed load left no voice.
    EXPECT_EQ(etts_sample_rate(), 0);
    Heard h;
    // SetUp had loaded a voice, so this error shows that the failed open also dropped the earlier
    // one. The refusal comes before any audio call.
    EXPECT_EQ(etts_speak("Tere.", 0, 0, hear, nullptr, &h), ETTS_ERR_NOVOICE);
    EXPECT_TRUE(h.calls.empty());
}

// A data directory of links to the demo data with a FIFO in place of one file.
std::string dataWithFifoAs(const std::string& file, const std::string& how) {
    // The process id and the name of the way keep the directories apart, both between test
    // processes running at once and between the two ways of loading.
    const std::string dir = std::string(ETTS_TEST_TMP) + "/capi-fifo-" + std::to_string(getpid()) + "-" + how;
    std::filesystem::create_directories(dir);
    for (const char* f : {"vork.htsvoice", "stems.gzxt", "format.gzxt"}) {
        const std::string link = dir + "/" + f;
        // create_symlink fails on a name that exists, so a leftover from an interrupted run is
        // removed first. Removing a name that is not there is no error.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(std::string(ETTS_DEMO_DATA) + "/" + f, link);
    }
    EXPECT_TRUE(fifo_support::makeFifo(dir + "/" + file));
    return dir;
}

// Opening a FIFO for reading normally blocks until a writer appears. A loader that did so while
// holding the engine's lock would hang every later call, so each load here runs under a time limit
// and is followed by a normal load and request.
TEST_F(CApi, AFifoAsADataFileIsRefusedAtOnceAndTheLockIsFreeAfterwards) {
    struct {
        const char* file;
        const char* says;  // in the one line on standard error
    } files[] = {
        {"vork.htsvoice", "Error: HTS voices cannot be loaded. (vork.htsvoice: is not a regular file)"},
        {"stems.gzxt", "stems.gzxt is not a regular file; the analyser is left empty"},
        {"format.gzxt", "format.gzxt is not a regular file; the analyser is left empty"},
    };
    // The C interface, and the facade as the Java entry point calls it.
    const std::vector<std::pair<std::string, bool (*)(const std::string&)>> ways = {
        {"etts_open", [](const std::string& dir) { return etts_open(dir.c_str(), nullptr, 0) == ETTS_OK; }},
        {"jniinit", [](const std::string& dir) { return etts.jniinit(dir.c_str()); }},
    };
    // Three files times two ways make six rounds. Each begins with a voice loaded, by SetUp for
    // the first and by the reopening at the end of the previous round for the others, so a sample
    // rate of 0 after the refusal means the old voice went too.
    for (const auto& f : files) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(f.file) + " through " + way.first);
            const std::string dir = dataWithFifoAs(f.file, way.first);
            const std::string fifo = dir + "/" + f.file;
            // Starts as true, so that only a load which really returned false passes the check
            // below.
            bool loaded = true;
            testing::internal::CaptureStderr();
            EXPECT_TRUE(fifo_support::returnsWithin([&] { loaded = way.second(dir); }, {fifo}));
            const std::string err = test_support::logged(testing::internal::GetCapturedStderr());
            EXPECT_FALSE(loaded);
            EXPECT_NE(err.find(f.says), std::string::npos) << err;
            EXPECT_EQ(etts_sample_rate(), 0);
            // The lock is free: the next load and request go through at once.
            EXPECT_TRUE(
                fifo_support::returnsWithin([] { EXPECT_EQ(etts_open(ETTS_DEMO_DATA, nullptr, 0), ETTS_OK); }, {}));
            // Audio here proves more than the return code of the open: the reloaded voice and
            // analyser work together again after the refusal.
            EXPECT_FALSE(speak("Tere.").samples.empty());
            std::filesystem::remove_all(dir);
        }
    }
}

TEST_F(CApi, SampleRateIsTheVoicesAndCloseUnloads) {
    // The voice's own rate, as the engine reads it from the file.
    HTS_Engine e;
    // The engine is a plain C struct, so its memory is zeroed before the library's own
    // initialization.
    std::memset(&e, 0, sizeof e);
    HTS_Engine_initialize(&e);
    std::string voice = std::string(ETTS_DEMO_DATA) + "/vork.htsvoice";
    // The library takes an array of mutable C strings, hence the pointer into the string's own
    // buffer. The string has to stay alive and unchanged until the load has returned.
    char* voices[] = {&voice[0]};
    ASSERT_TRUE(HTS_Engine_load(&e, voices, 1));
    // Read before the clear below, which discards the voice the rate comes from.
    const int rate = static_cast<int>(HTS_Engine_get_sampling_frequency(&e));
    HTS_Engine_clear(&e);
    EttsAudio_release_interface(&e.audio);
    EXPECT_EQ(etts_sample_rate(), rate);
    etts_close();
    EXPECT_EQ(etts_sample_rate(), 0);
    speak("Tere.", 0, 0, ETTS_ERR_NOVOICE);
}

TEST_F(CApi, ArgumentsAreChecked) {
    Heard h;
    // Each of the three calls spoils one argument only: the text, the audio function, then the
    // flags with a bit the interface does not accept. The empty call list afterwards shows that
    // all were refused before any audio.
    EXPECT_EQ(etts_speak(nullptr, 0, 0, hear, nullptr, &h), ETTS_ERR_ARG);
    EXPECT_EQ(etts_speak("Tere.", 0, 0, nullptr, nullptr, &h), ETTS_ERR_ARG);
    EXPECT_EQ(etts_speak("Tere.", 2u, 0, hear, nullptr, &h), ETTS_ERR_ARG);
    EXPECT_TRUE(h.calls.empty());
    EXPECT_TRUE(std::regex_match(etts_version(), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
}

TEST_F(CApi, SpeaksUtf8AsTheJavaPathSpeaksItsText) {
    const Heard h = speak("Tere, õun ja šokolaad!");
    // The same sentence through the facade as the Java entry point gives it: Latin-9.
    speech_support::CollectingDriver java;
    // In Latin-9 õ is the byte F5 and š is A8. The hex escapes end where they should because the
    // letters after them, u and o, are not hex digits.
    etts.jnisynt("Tere, \xf5un ja \xa8okolaad!", java, 8192);
    ASSERT_FALSE(h.samples.empty());
    ASSERT_EQ(java.bytes.size(), 2 * h.samples.size());
    for (size_t i = 0; i < h.samples.size(); ++i) {
        // The driver's bytes hold each sample low byte first, so 34 12 becomes 0x1234. Building
        // the value by shifts makes the comparison independent of the host's byte order.
        const short s = static_cast<short>(java.bytes[2 * i] | (java.bytes[2 * i + 1] << 8));
        ASSERT_EQ(h.samples[i], s) << i;
    }
}

TEST_F(CApi, CharactersOutsideLatin9AreReadByNameWhenNormalizing) {
    // U+1F600, a grinning face: named when normalizing, skipped as it stands.
    const std::string face = "Tere \xf0\x9f\x98\x80!";
    EXPECT_NE(speak(face).samples, speak("Tere !").samples);
    etts_set_normalize(0);
    EXPECT_EQ(speak(face).samples, speak("Tere !").samples);
    // Markup does not change the rule: the character is skipped or named by the same switch as in
    // plain text.
    EXPECT_EQ(speak("<speak>" + face + "</speak>", ETTS_SSML).samples, speak("Tere !").samples);
    etts_set_normalize(1);
    EXPECT_EQ(speak("<speak>" + face + "</speak>", ETTS_SSML).samples, speak(face).samples);
}

TEST_F(CApi, ChunksHoldAtMostTheAskedSamples) {
    const Heard whole = speak("Tere, maailm!");
    for (size_t chunk : {size_t{0}, size_t{1}, size_t{333}, size_t{1} << 30}) {
        const Heard h = speak("Tere, maailm!", 0, chunk);
        // The expected limit per call: 0 gives the default 4096, 1 and 333 stand as asked, and 1
        // << 30 is cut to 1 << 20, which is 1048576 samples.
        const size_t most = chunk == 0 ? 4096 : std::min(chunk, size_t{1} << 20);
        for (size_t n : h.calls) EXPECT_LE(n, most) << chunk;
        // However the audio is cut, the joined samples must be those of the default request, so
        // nothing is lost or repeated at a chunk's edge.
        EXPECT_EQ(h.samples, whole.samples) << chunk;
    }
}

TEST_F(CApi, ANonZeroAnswerStopsTheRequest) {
    Heard h;
    h.answer = 1;
    EXPECT_EQ(etts_speak("Tere. Head aega. Kolmas lause.", 0, 100, hear, markHeard, &h), ETTS_OK);
    // Three sentences in chunks of at most 100 samples would take many calls, so a single one
    // shows that the answer took effect at once. A request stopped this way still returns ETTS_OK.
    EXPECT_EQ(h.calls.size(), 1u);
    // The next request speaks again.
    EXPECT_FALSE(speak("Tere.").samples.empty());
}

TEST_F(CApi, StopFromAnotherThreadEndsTheRequest) {
    Heard h;
    h.during = [](Heard&) {
        // The stopper is joined inside the callback, so the stop has fully happened before the
        // callback returns. If etts_stop waited for the running request, this join would never
        // end. The callback itself answers 0, which leaves the stop as the only reason for the
        // request to end.
        std::thread stopper(etts_stop);
        stopper.join();
    };
    EXPECT_EQ(etts_speak("Tere. Head aega. Kolmas lause.", 0, 100, hear, markHeard, &h), ETTS_OK);
    EXPECT_EQ(h.calls.size(), 1u);
    EXPECT_FALSE(speak("Tere.").samples.empty());
}

TEST_F(CApi, RequestsFromTwoThreadsTakeTurns) {
    const Heard first = speak("Tere.");
    const Heard second = speak("Head aega, maailm!");
    Heard a, b;
    int ra = -1, rb = -1;
    // The small chunk of 64 gives many callbacks per request, so audio mixed between the two
    // threads would show up against the renderings made one at a time above.
    std::thread ta([&] { ra = etts_speak("Tere.", 0, 64, hear, nullptr, &a); });
    std::thread tb([&] { rb = etts_speak("Head aega, maailm!", 0, 64, hear, nullptr, &b); });
    ta.join();
    tb.join();
    EXPECT_EQ(ra, ETTS_OK);
    EXPECT_EQ(rb, ETTS_OK);
    EXPECT_EQ(a.samples, first.samples);
    EXPECT_EQ(b.samples, second.samples);
}

TEST_F(CApi, CallsFromInsideACallbackAreRefused) {
    Heard h;
    // The hook is a plain function pointer and cannot capture, so its findings travel through
    // self.nested. That begins at -1, which tells a hook that never ran from one that saw a wrong
    // answer (0).
    h.during = [](Heard& self) {
        Heard inner;
        char message[128] = "";
        const int speakAnswer = etts_speak("Tere.", 0, 0, hear, nullptr, &inner);
        const int openAnswer = etts_open(ETTS_DEMO_DATA, message, sizeof message);
        // Had this closed the engine, the voice would vanish under the running request; the sample
        // rate read just below shows that it is still loaded.
        etts_close();  // does nothing here
        self.nested = speakAnswer == ETTS_ERR_BUSY && openAnswer == ETTS_ERR_BUSY && inner.calls.empty() &&
                      etts_sample_rate() > 0;
    };
    EXPECT_EQ(etts_speak("Tere.", 0, 0, hear, nullptr, &h), ETTS_OK);
    EXPECT_EQ(h.nested, 1);
    EXPECT_GT(etts_sample_rate(), 0);
}

TEST_F(CApi, VolumeScalesTheSamples) {
    const Heard normal = speak("Tere.");
    ASSERT_FALSE(normal.samples.empty());
    // The last two pairs and the first show the range: -20 acts as 0 and 1000 acts as 200, so the
    // factor stays between 0 and 2.
    struct {
        int percent;
        double factor;
    } cases[] = {{0, 0}, {50, 0.5}, {-20, 0}, {200, 2}, {1000, 2}};
    for (const auto& c : cases) {
        etts_set_volume(c.percent);
        const Heard h = speak("Tere.");
        ASSERT_EQ(h.samples.size(), normal.samples.size()) << c.percent;
        for (size_t i = 0; i < h.samples.size(); ++i) {
            // Loud samples are limited instead of wrapping round: 20000 at 200 percent would be
            // 40000 and is expected as 32767.
            const double want = std::max(-32768.0, std::min(32767.0, normal.samples[i] * c.factor));
            // The tolerance has two parts: 1 for the scaled sample's own rounding, and the factor
            // for the rounding already in the normal sample, which scaling enlarges. At 200
            // percent that allows a difference of 3.
            ASSERT_NEAR(h.samples[i], want, 1.0 + std::abs(c.factor)) << c.percent << " at " << i;
        }
    }
}

TEST_F(CApi, RateAndPitchApplyFromTheNextRequest) {
    const Heard normal = speak("Tere, maailm!");
    etts_set_rate(200);
    const Heard fast = speak("Tere, maailm!");
    // Double speed should give about half the samples; three quarters leaves room for durations
    // that do not shrink evenly.
    EXPECT_LT(fast.samples.size(), normal.samples.size() * 3 / 4);
    etts_set_rate(100);
    etts_set_pitch(150);
    const Heard high = speak("Tere, maailm!");
    // The rate went back to 100 first, so only the pitch differs. Pitch leaves the durations
    // alone: the count must be equal while the values are not.
    EXPECT_EQ(high.samples.size(), normal.samples.size());
    EXPECT_NE(high.samples, normal.samples);
}

// Every setting, changed from inside the request's first audio call: the
// request keeps what it began with, and the next one takes the change.
struct Setting {
    const char* name;
    void (*change)(Heard&);  // the change, in the shape of Heard::during
    void (*reset)();
};

// Each change moves its setting away from the value the fixture restores, and each reset returns
// to it. The lambdas capture nothing, which is what lets them convert to the function pointers of
// Setting.
const Setting SETTINGS[] = {
    {"rate", [](Heard&) { etts_set_rate(170); }, [] { etts_set_rate(100); }},
    {"pitch", [](Heard&) { etts_set_pitch(140); }, [] { etts_set_pitch(100); }},
    {"volume", [](Heard&) { etts_set_volume(50); }, [] { etts_set_volume(100); }},
    {"normalize", [](Heard&) { etts_set_normalize(0); }, [] { etts_set_normalize(1); }},
    {"phrase streaming", [](Heard&) { etts_set_phrase_streaming(0); }, [] { etts_set_phrase_streaming(1); }},
    {"punctuation", [](Heard&) { etts_set_punctuation(ETTS_PUNCT_ALL); },
     [] { etts_set_punctuation(ETTS_PUNCT_NONE); }},
};

TEST_F(CApi, ASettingChangedDuringARequestAppliesFromTheNext) {
    // Segments and sentences after the first audio, each of which could
    // read a setting anew: prosody, a break, numbers, two sentences.
    const std::string doc =
        "<speak>Tere, maailm!<break time=\"100ms\"/>Kuidas l\xc3\xa4heb, 5 kassi? "
        "<prosody rate=\"120%\" pitch=\"90%\">Kui me eile linnast koju s\xc3\xb5itsime, hakkas sadama tugevat "
        "vihma, tuul murdis mitu vana puud ja elekter kadus kogu k\xc3\xbclas.</prosody></speak>";
    const Heard before = speak(doc, ETTS_SSML);
    ASSERT_FALSE(before.samples.empty());
    for (const Setting& s : SETTINGS) {
        SCOPED_TRACE(s.name);
        // The request as it sounds with the change made beforehand.
        Heard scratch;
        // The change has to be called in the shape of a hook, so it gets a Heard that nothing
        // reads afterwards.
        s.change(scratch);
        const Heard changed = speak(doc, ETTS_SSML);
        s.reset();
        // Guards the checks below: if a setting made no difference to this document, a request
        // that wrongly picked it up midway would go unnoticed.
        ASSERT_NE(changed.samples, before.samples);

        Heard during;
        during.during = s.change;
        EXPECT_EQ(etts_speak(doc.c_str(), ETTS_SSML, 0, hear, markHeard, &during), ETTS_OK);
        // The change came with the first chunk, yet all the audio after it must match the
        // rendering made before any change.
        EXPECT_EQ(during.samples, before.samples);
        EXPECT_EQ(speak(doc, ETTS_SSML).samples, changed.samples);
        // Back to the usual value, since the next setting is measured against the same first
        // rendering.
        s.reset();
    }
}

TEST_F(CApi, NormalizingCanBeTurnedOff) {
    const Heard read = speak("5 kassi");
    etts_set_normalize(0);
    const Heard raw = speak("5 kassi");
    EXPECT_NE(read.samples.size(), raw.samples.size());
}

TEST_F(CApi, PunctuationLevelsSayMoreMarksEachBeforeTheMark) {
    const std::string text = "Tere, (kallis) *maailm*!";
    const size_t none = speak(text).samples.size();
    size_t before = none;
    // Each level must give longer audio than the one before it, starting from the length with no
    // marks spoken, so a level that adds nothing fails.
    for (int level : {ETTS_PUNCT_SOME, ETTS_PUNCT_MOST, ETTS_PUNCT_ALL}) {
        ASSERT_EQ(etts_set_punctuation(level), ETTS_OK);
        const size_t now = speak(text).samples.size();
        EXPECT_GT(now, before) << level;
        before = now;
    }
    // Every mark by its name, and each still shapes the sentence as it did.
    const std::vector<short> all = speak(text).samples;
    // The level goes back to none before the comparison; otherwise the marks in the written-out
    // text would be named a second time.
    ASSERT_EQ(etts_set_punctuation(ETTS_PUNCT_NONE), ETTS_OK);
    EXPECT_EQ(all, speak("Tere koma, algussulg(kallis l\xc3\xb5pusulg) t\xc3\xa4rn*maailm t\xc3\xa4rn* "
                         "h\xc3\xbc\xc3\xbcum\xc3\xa4rk!").samples);
    EXPECT_EQ(speak(text).samples.size(), none);
}

TEST_F(CApi, PunctuationOutsideTheLevelsIsRefusedAndTheTextAsItStandsHasNone) {
    const std::vector<short> none = speak("Tere, maailm!").samples;
    ASSERT_EQ(etts_set_punctuation(ETTS_PUNCT_ALL), ETTS_OK);
    for (int level : {-1, 4, 1000}) EXPECT_EQ(etts_set_punctuation(level), ETTS_ERR_ARG) << level;
    // Spoken after the refused calls, so the longer audio also shows that a refused level leaves
    // the one in force unchanged.
    const std::vector<short> all = speak("Tere, maailm!").samples;
    EXPECT_GT(all.size(), none.size());
    // Left unnormalized, the text goes to the scanner as it is written.
    etts_set_normalize(0);
    EXPECT_EQ(speak("Tere, maailm!").samples, none);
    etts_set_normalize(1);
    // SSML text is read the same way.
    EXPECT_EQ(speak("<speak>Tere, maailm!</speak>", ETTS_SSML).samples, all);
}

// The label lines the front end makes of a Latin-9 text, without speaking them.
class LabelCatcher : public PrtLab {
public:
    // Uses the process-wide engine, so the labels are those a real request would get from the
    // loaded voice.
    LabelCatcher() { setHTSeng(&etts.getEngine()); }
    void printLines() override {
        // Copies each label up to its newline. Without one, strcspn gives the full length and the
        // whole label is kept.
        for (char* l : labs) lines.push_back(std::string(l, std::strcspn(l, "\n")));
    }
    std::vector<std::string> lines;
};

std::vector<std::string> labelsOf(const char* latin9) {
    LabelCatcher catcher;
    {
        Utterance utt{&Nivo_tts::getAna()};
        PrintMan printMan;
        // The print manager is handed the catcher's address, so the catcher is declared outside
        // the block and outlives it. The lines are read only after the utterance and the print
        // manager are gone.
        printMan.addPrinter(&catcher);
        ibString input;
        input.setTextAND(latin9);
        ibNormalize normalized(input);
        normalized.setAnalyser(&Nivo_tts::getAna());
        Tokenizer::tokenize(&normalized, &utt, &printMan, nullptr);
    }
    return catcher.lines;
}

// The first sample of each line and one past the last, by the durations a
// fresh engine gives the lines' states.
std::vector<size_t> lineStarts(const std::vector<std::string>& lines) {
    // A separate engine computes the durations, so the expected positions do not come from the
    // engine under test and its state is not disturbed.
    HTS_Engine e;
    std::memset(&e, 0, sizeof e);
    HTS_Engine_initialize(&e);
    std::string voice = std::string(ETTS_DEMO_DATA) + "/vork.htsvoice";
    char* voices[] = {&voice[0]};
    std::vector<std::string> copies = lines;
    std::vector<char*> ptrs;
    // The pointers are taken once all copies exist, because a vector that grew afterwards could
    // move the strings and leave the pointers dangling.
    for (std::string& l : copies) ptrs.push_back(&l[0]);
    std::vector<size_t> starts;
    // If the load or the state sequence fails, the result stays empty, and the callers' size
    // checks catch it.
    if (HTS_Engine_load(&e, voices, 1) &&
        HTS_Engine_generate_state_sequence_from_strings(&e, ptrs.data(), ptrs.size())) {
        const size_t nstate = HTS_Engine_get_nstate(&e);
        size_t frames = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            // A line starts after all frames of the lines before it, times the samples per frame.
            // With a frame of 240 samples and a first line of 10 frames, the second line would
            // start at 2400. Durations lie in one flat list, so state s of line i is at i * nstate
            // + s.
            starts.push_back(frames * HTS_Engine_get_fperiod(&e));
            for (size_t s = 0; s < nstate; ++s) frames += HTS_Engine_get_state_duration(&e, i * nstate + s);
        }
        starts.push_back(frames * HTS_Engine_get_fperiod(&e));
    }
    // Refreshing first releases the generated state sequence, then the clear releases the voice
    // itself.
    HTS_Engine_refresh(&e);
    HTS_Engine_clear(&e);
    EttsAudio_release_interface(&e.audio);
    return starts;
}

// The phone a label line is about: between its "-" and "+".
std::string phoneOf(const std::string& line) {
    // From "a-m+i" this takes "m". Without a "-", find returns npos and adding 1 wraps to 0, so
    // the text is taken from the start of the line.
    const size_t from = line.find('-') + 1;
    return line.substr(from, line.find('+') - from);
}

TEST_F(CApi, SsmlMarksAreReportedWhereTheNextTokensFirstPhoneBegins) {
    const std::vector<std::string> lines = labelsOf("Tere, maailm!");
    const std::vector<size_t> starts = lineStarts(lines);
    // Two words of 4 and 6 phones with three pauses make 13 lines, and the end position makes 14
    // starts.
    ASSERT_EQ(lines.size(), 13u);
    ASSERT_EQ(starts.size(), 14u);
    // pau t e r e pau | m a a i l m pau: "maailm" begins at line 6.
    ASSERT_EQ(phoneOf(lines[6]), "m");
    const Heard plain = speak("Tere, maailm!");
    ASSERT_EQ(plain.samples.size(), starts.back());
    struct {
        const char* doc;
        std::vector<std::pair<std::string, size_t>> marks;
    } cases[] = {
        {"<speak>Tere, <mark name=\"m\"/>maailm!</speak>", {{"m", starts[6]}}},
        {"<speak><mark name=\"a\"/>Tere, maailm<mark name=\"b\"/>!<mark name=\"c\"/></speak>",
         {{"a", starts[1]}, {"b", starts[12]}, {"c", starts[13]}}},
        {"<speak>Tere<mark name=\"x\"/><mark name=\"y\"/>, maailm!</speak>", {{"x", starts[5]}, {"y", starts[5]}}},
    };
    for (const auto& c : cases) {
        for (size_t chunk : {size_t{0}, size_t{7}}) {
            const Heard h = speak(c.doc, ETTS_SSML, chunk);
            EXPECT_EQ(h.marks, c.marks) << c.doc;
            // Marks change nothing in the audio.
            EXPECT_EQ(h.samples, plain.samples) << c.doc;
        }
    }
}

TEST_F(CApi, SsmlMarksStayInOrderAfterAnIdentifierMarkOfTheText) {
    const Heard h =
        speak("<speak>Tere #M#<mark name=\"x\"/>, maailm <mark name=\"y\"/>ja #M#abc<mark name=\"z\"/>!</speak>",
              ETTS_SSML);
    ASSERT_EQ(h.marks.size(), 3u);
    EXPECT_EQ(h.marks[0].first, "x");
    EXPECT_EQ(h.marks[1].first, "y");
    EXPECT_EQ(h.marks[2].first, "z");
    // Strictly increasing positions: each mark has at least one word between it and the next, so
    // equal values would mean that one was moved.
    EXPECT_LT(h.marks[0].second, h.marks[1].second);
    EXPECT_LT(h.marks[1].second, h.marks[2].second);
    EXPECT_LT(h.marks[2].second, h.samples.size());
}

TEST_F(CApi, SsmlMarksInALongSentenceComeAtTheirLinesPieceByPieceOrWhole) {
    // Three phrases; a mark before the first word of each but the first.
    const char* latin9 =
        "Tere, see on \xfcks v\xe4ga pikk lause, milles on palju s\xf5nu ja mitu fraasi ning mida loetakse "
        "t\xfckkhaaval, et esimene heli tuleks kiiresti ja \xfclej\xe4\xe4nu j\xf5uaks j\xe4rele enne kui "
        "kuulaja seda m\xe4rkab.";
    const std::string doc =
        "<speak>Tere, <mark name=\"a\"/>see on \xc3\xbcks v\xc3\xa4ga pikk lause, <mark name=\"b\"/>milles on palju "
        "s\xc3\xb5nu ja mitu fraasi ning mida loetakse t\xc3\xbckkhaaval, <mark name=\"c\"/>et esimene heli tuleks "
        "kiiresti ja \xc3\xbclej\xc3\xa4\xc3\xa4nu j\xc3\xb5uaks j\xc3\xa4rele enne kui kuulaja seda "
        "m\xc3\xa4rkab.</speak>";
    // The same document without its marks, so any difference in the audio can only come from them.
    const std::string unmarked = std::regex_replace(doc, std::regex("<mark name=\"[a-z]\"/>"), "");
    const std::vector<std::string> lines = labelsOf(latin9);
    const std::vector<size_t> starts = lineStarts(lines);
    ASSERT_EQ(starts.size(), lines.size() + 1);
    // The words after the pauses that open the second, third and fourth phrase.
    std::vector<std::pair<std::string, size_t>> expected;
    const char* names[] = {"a", "b", "c"};
    for (size_t i = 1, k = 0; i + 1 < lines.size() && k < 3; ++i)
        if (phoneOf(lines[i]) == "pau") expected.emplace_back(names[k++], starts[i + 1]);
    ASSERT_EQ(expected.size(), 3u);
    // Long enough to be spoken in pieces.
    std::vector<std::string> copies(lines);
    std::vector<char*> ptrs;
    for (std::string& l : copies) ptrs.push_back(&l[0]);
    std::vector<PhraseCutter::Piece> pieces;
    etts.getEngine().getCutter().cut(ptrs.data(), ptrs.size(), pieces);
    // With a single piece both streaming modes would do the same work and the loop below would not
    // test positions across a join.
    ASSERT_GE(pieces.size(), 2u);
    for (int streaming : {1, 0}) {
        etts_set_phrase_streaming(streaming);
        for (size_t chunk : {size_t{0}, size_t{100}}) {
            const Heard h = speak(doc, ETTS_SSML, chunk);
            EXPECT_EQ(h.marks, expected) << streaming << " " << chunk;
            EXPECT_EQ(h.samples.size(), starts.back());
            // Marks change nothing in the audio.
            EXPECT_EQ(h.samples, speak(unmarked, ETTS_SSML).samples) << streaming;
        }
    }
    etts_set_phrase_streaming(1);
}

TEST_F(CApi, SsmlMarksBetweenSegmentsComeWithTheSamplesBeforeThem) {
    const Heard first = speak("Tere.");
    const Heard both = speak("<speak><s>Tere.</s><s>Head aega.</s></speak>", ETTS_SSML);
    const Heard h = speak("<speak><s>Tere.</s><s>Head aega.</s><mark name=\"l\xc3\xb5pp\"/></speak>", ETTS_SSML, 100);
    ASSERT_EQ(h.marks.size(), 1u);
    EXPECT_EQ(h.marks[0].first, "l\xc3\xb5pp");
    // Nothing is spoken after this mark, so it belongs to the very end of the audio. It must still
    // be reported, although no further chunk follows it.
    EXPECT_EQ(h.marks[0].second, h.samples.size());
    EXPECT_EQ(h.samples, both.samples);
    const Heard pro =
        speak("<speak>Tere.<prosody rate=\"fast\"><mark name=\"m\"/>Head aega.</prosody></speak>", ETTS_SSML);
    ASSERT_EQ(pro.marks.size(), 1u);
    EXPECT_EQ(pro.marks[0].second, first.samples.size());
}

TEST_F(CApi, SsmlBreaksAreSilence) {
    const Heard first = speak("Tere.");
    const Heard h = speak("<speak>Tere.<break time=\"250ms\"/><mark name=\"m\"/></speak>", ETTS_SSML);
    // 250 ms is a quarter of a second, hence a quarter of the sample rate: at 16000 Hz it would be
    // 4000 samples.
    const size_t pause = static_cast<size_t>(etts_sample_rate()) / 4;
    ASSERT_EQ(h.samples.size(), first.samples.size() + pause);
    for (size_t i = first.samples.size(); i < h.samples.size(); ++i) ASSERT_EQ(h.samples[i], 0) << i;
    ASSERT_EQ(h.marks.size(), 1u);
    EXPECT_EQ(h.marks[0].second, h.samples.size());
}

TEST_F(CApi, SsmlProsodyChangesTheSegment) {
    const Heard normal = speak("<speak>Tere, maailm!</speak>", ETTS_SSML);
    EXPECT_EQ(normal.samples, speak("Tere, maailm!").samples);
    const Heard slow = speak("<speak><prosody rate=\"50%\">Tere, maailm!</prosody></speak>", ETTS_SSML);
    // Half speed should come near twice the length; one and a half times is the least accepted.
    EXPECT_GT(slow.samples.size(), normal.samples.size() * 3 / 2);
    const Heard silent = speak("<speak><prosody volume=\"silent\">Tere, maailm!</prosody></speak>", ETTS_SSML);
    // Silent text still takes its full time: the samples are delivered as zeros, not left out.
    ASSERT_EQ(silent.samples.size(), normal.samples.size());
    for (short s : silent.samples) ASSERT_EQ(s, 0);
}

TEST_F(CApi, MalformedSsmlIsReadAsPlainTextWithOneMessage) {
    const std::string doc = "<speak>Tere <b>maailm</speak>";
    ::testing::internal::CaptureStderr();
    const Heard h = speak(doc, ETTS_SSML);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The fallback must sound exactly like the same string sent without the SSML flag, tags
    // included.
    EXPECT_EQ(h.samples, speak(doc).samples);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The message may say what is wrong but must not repeat the user's text.
    EXPECT_EQ(err.find("maailm"), std::string::npos) << err;
}

// A parsed document.

Heard speakDocument(const etts_document* document, size_t chunk = 0) {
    Heard h;
    EXPECT_EQ(etts_speak_document(document, chunk, hear, markHeard, &h), ETTS_OK);
    return h;
}

TEST_F(CApi, AParsedDocumentSpeaksAsItsTextWithSsml) {
    const char* const docs[] = {
        "<speak>Tere, maailm!</speak>",
        "<speak><s>Tere.</s><s>Head aega.</s><mark name=\"l\xc3\xb5pp\"/></speak>",
        "<speak>Tere.<break time=\"250ms\"/><prosody rate=\"fast\"><mark name=\"m\"/>Head aega.</prosody></speak>",
        "<speak>\xce\xa9 ja <say-as interpret-as=\"characters\">ab</say-as></speak>",
    };
    for (const char* doc : docs) {
        char message[256] = "x";
        // The caller owns the document from here until etts_document_free below.
        etts_document* document = etts_parse(doc, message, sizeof message);
        ASSERT_NE(document, nullptr) << doc;
        EXPECT_STREQ(message, "");
        // The same chunk size as for the document, since the sizes of the calls are compared as
        // well as the samples.
        const Heard text = speak(doc, ETTS_SSML, 100);
        ASSERT_FALSE(text.samples.empty()) << doc;
        // Twice: speaking leaves the document as it was.
        for (int round = 0; round < 2; ++round) {
            const Heard h = speakDocument(document, 100);
            EXPECT_EQ(h.samples, text.samples) << doc;
            EXPECT_EQ(h.marks, text.marks) << doc;
            EXPECT_EQ(h.calls, text.calls) << doc;
        }
        etts_document_free(document);
    }
}

TEST_F(CApi, BadMarkupIsRefusedWithAReasonAndWithoutTheText) {
    // An element left open, a wrong root, text without markup, nothing at all, and a second root
    // after the first.
    const char* const docs[] = {
        "<speak>Tere <b>maailm</speak>",
        "<p>maailm</p>",
        "maailm",
        "",
        "<speak>maailm</speak><speak/>",
    };
    for (const char* doc : docs) {
        char message[256] = "";
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(etts_parse(doc, message, sizeof message), nullptr) << doc;
        // Unlike speaking malformed SSML, parsing reports only through the buffer and writes
        // nothing to standard error.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_STRNE(message, "") << doc;
        EXPECT_EQ(std::string(message).find("maailm"), std::string::npos) << message;
        EXPECT_EQ(etts_parse(doc, nullptr, 0), nullptr) << doc;
    }
    char message[256] = "";
    EXPECT_EQ(etts_parse(nullptr, message, sizeof message), nullptr);
    EXPECT_STRNE(message, "");
}

TEST_F(CApi, ADocumentsArgumentsAreChecked) {
    etts_document* document = etts_parse("<speak>Tere.</speak>", nullptr, 0);
    ASSERT_NE(document, nullptr);
    Heard h;
    EXPECT_EQ(etts_speak_document(nullptr, 0, hear, markHeard, &h), ETTS_ERR_ARG);
    EXPECT_EQ(etts_speak_document(document, 0, nullptr, markHeard, &h), ETTS_ERR_ARG);
    EXPECT_TRUE(h.samples.empty());
    // Without a mark function the samples are the same.
    Heard quiet;
    EXPECT_EQ(etts_speak_document(document, 0, hear, nullptr, &quiet), ETTS_OK);
    EXPECT_EQ(quiet.samples, speakDocument(document).samples);
    etts_document_free(document);
    // A null document is accepted and ignored, as free() does with a null pointer.
    etts_document_free(nullptr);
}

}  // namespace
