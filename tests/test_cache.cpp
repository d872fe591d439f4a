// The audio cache of short utterances behind the facade: a hit is the audio
// a fresh synthesis makes, chunk for chunk; the cache keeps to its bound,
// forgets a voice's audio when a voice comes or goes, keys on every setting
// that changes the samples, and a hit ends as a fresh request ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "EttsGlobals.h"
#include "SoundDriver.h"
#include "UtteranceCache.h"
#include "etts.h"
#include "nivo_tts.h"

namespace {

// Keeps the chunks as they came; hook runs after each (with its number,
// from 1) and answer is what the driver says to it.
class ChunkDriver : public SoundDriver {
public:
    int write(char* buff, size_t, size_t buff_size) override {
        bytes.append(buff, buff_size);
        sizes.push_back(buff_size);
        if (hook) hook(sizes.size());
        return sizes.size() == refuseAt ? 0 : 1;
    }
    std::string bytes;
    std::vector<size_t> sizes;
    size_t refuseAt = 0;  // 0: never
    std::function<void(size_t)> hook;
};

struct Heard {
    std::string bytes;
    std::vector<size_t> sizes;
    bool hit;
};

class Cache : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tts = new Nivo_tts;
        ASSERT_TRUE(tts->jniinit(ETTS_DEMO_DATA));
    }
    static void TearDownTestSuite() {
        delete tts;
        tts = nullptr;
    }
    void SetUp() override {
        tts->setProsody(100, 100);
        tts->setVolume(100);
        tts->setPhraseStreaming(true);
        tts->setNormalize(true);
        tts->clearCache();
    }
    // One request of the Latin-9 text; whether the cache answered it.
    static Heard say(const std::string& text, size_t chunk, ChunkDriver* d = nullptr) {
        ChunkDriver own;
        ChunkDriver& driver = d ? *d : own;
        const size_t hits = tts->getCache().hits();
        tts->jnisynt(text.c_str(), driver, chunk);
        return {driver.bytes, driver.sizes, tts->getCache().hits() > hits};
    }
    // What a synthesis makes with nothing cached.
    static Heard fresh(const std::string& text, size_t chunk) {
        tts->clearCache();
        return say(text, chunk);
    }
    static Nivo_tts* tts;
};

Nivo_tts* Cache::tts = nullptr;

// Latin-9: a letter, a key name, a short word, a digit the normalizer reads,
// a key name of two words.
const char* const kTexts[] = {"a", "t\xf5stuklahv", "kodu", "5", "nool \xfcles"};

TEST_F(Cache, AHitIsTheFreshAudioInEveryChunkSize) {
    for (const char* text : kTexts) {
        for (size_t chunk : {2u, 333u, 1000u, 4096u, 1u << 20}) {
            SCOPED_TRACE(std::string(text) + " in chunks of " + std::to_string(chunk));
            const Heard first = fresh(text, chunk);
            ASSERT_FALSE(first.hit);
            ASSERT_FALSE(first.bytes.empty());
            // Recorded in other chunks than it is played in.
            tts->clearCache();
            ASSERT_FALSE(say(text, chunk == 4096 ? 1000 : 4096).hit);
            const Heard again = say(text, chunk);
            EXPECT_TRUE(again.hit);
            EXPECT_TRUE(again.bytes == first.bytes);
            EXPECT_EQ(again.sizes, first.sizes);
        }
    }
}

TEST_F(Cache, OnlyShortUtterancesAreKept) {
    const struct {
        const char* text;
        bool kept;
    } cases[] = {
        {"a", true},
        {",", true},
        {"nool alla", true},
        {"lehek\xfclg \xfcles", true},
        {"Tere, maailm!", false},
        {"Jah.", false},
        {"\xfcks kaks kolm", false},
        {"kolmteist kolmteist", false},  // 19 bytes
        {"Tere, maailm! Kuidas l\xe4heb?", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tts->clearCache();
        say(c.text, 1000);
        EXPECT_EQ(tts->getCache().count(), c.kept ? 1u : 0u);
        EXPECT_EQ(say(c.text, 1000).hit, c.kept);
    }
    std::vector<SpeechSegment> marked(1);
    marked[0].text = "a";
    marked[0].marks = {"m"};
    marked[0].markAt = {0};
    ChunkDriver d;
    const size_t hits = tts->getCache().hits();
    for (int i = 0; i < 2; ++i) tts->speak(marked, d, 1000, tts->stopTicket(), tts->settings());
    EXPECT_EQ(tts->getCache().count(), 0u);
    EXPECT_EQ(tts->getCache().hits(), hits);
}

TEST_F(Cache, StaysWithinItsBoundAndDropsTheLeastRecentlyHeard) {
    // Slow speech: long audio per entry, so the bound is reached soon.
    tts->setRate(25);
    const std::string consonants = "kptlmnsrvjh";
    const std::string vowels = "aeiou";
    std::vector<std::string> words;
    for (char c : consonants)
        for (char v : vowels)
            for (char w : vowels) words.push_back(std::string(1, c) + v + c + w);
    size_t i = 0;
    size_t most = 0;
    // Until an entry went: the count fell, or stayed with one more heard.
    for (; i < words.size(); ++i) {
        const size_t before = tts->getCache().count();
        say(words[i], 4096);
        ASSERT_LE(tts->getCache().size(), UtteranceCache::LIMIT);
        most = std::max(most, tts->getCache().count());
        if (tts->getCache().count() <= before) break;
        // Heard again now and then, the first word stays among the recent.
        if (i % 4 == 3) {
            ASSERT_TRUE(say(words[0], 4096).hit) << i;
        }
    }
    ASSERT_LT(i, words.size()) << "the bound was never reached";
    EXPECT_GT(tts->getCache().size(), UtteranceCache::LIMIT * 9 / 10);
    EXPECT_GT(most, 10u);
    EXPECT_TRUE(say(words[0], 4096).hit);
    EXPECT_TRUE(say(words[i], 4096).hit);
    EXPECT_FALSE(say(words[1], 4096).hit);  // the oldest not heard again
}

TEST_F(Cache, LoadingOrUnloadingAVoiceForgetsTheAudio) {
    const struct {
        const char* what;
        std::function<void()> action;
    } cases[] = {
        {"InitHTS", [] { tts->jniinit(ETTS_DEMO_DATA); }},
        {"ShutdownHTS", [] { tts->jnishut(); }},
        {"a failed InitHTS", [] { tts->jniinit(ETTS_TEST_TMP "/no-such-data"); }},
        {"close and open",
         [] {
             tts->close();
             std::string reason;
             tts->open(ETTS_DEMO_DATA, reason);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tts->jniinit(ETTS_DEMO_DATA);
        const Heard first = say("a", 1000);
        ASSERT_TRUE(say("a", 1000).hit);
        ::testing::internal::CaptureStderr();
        c.action();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(tts->getCache().count(), 0u);
        EXPECT_EQ(tts->getCache().size(), 0u);
        tts->jniinit(ETTS_DEMO_DATA);
        const Heard after = say("a", 1000);
        EXPECT_FALSE(after.hit);
        EXPECT_TRUE(after.bytes == first.bytes);
    }
}

TEST_F(Cache, EverySettingThatChangesTheSamplesIsInTheKey) {
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<SpeechSegment> (*segments)();
    } cases[] = {
        {"rate", [] { tts->setRate(150); }, nullptr},
        {"pitch", [] { tts->setPitch(80); }, nullptr},
        {"volume", [] { tts->setVolume(50); }, nullptr},
        {"whole sentences", [] { tts->setPhraseStreaming(false); }, nullptr},
        {"a segment's rate", [] {},
         [] {
             std::vector<SpeechSegment> s(1);
             s[0].text = "kodu";
             s[0].rate = 150;
             return s;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Heard plain = say("kodu", 1000);
        ASSERT_TRUE(say("kodu", 1000).hit);
        c.change();
        auto changed = [&c] {
            if (!c.segments) return say("kodu", 1000);
            ChunkDriver d;
            const size_t hits = tts->getCache().hits();
            tts->speak(c.segments(), d, 1000, tts->stopTicket(), tts->settings());
            return Heard{d.bytes, d.sizes, tts->getCache().hits() > hits};
        };
        const Heard first = changed();
        EXPECT_FALSE(first.hit);
        const Heard again = changed();
        EXPECT_TRUE(again.hit);
        EXPECT_TRUE(again.bytes == first.bytes);
        tts->clearCache();
        EXPECT_TRUE(changed().bytes == first.bytes);
        SetUp();  // the settings back, the cache empty
        say("kodu", 1000);
        const Heard back = say("kodu", 1000);
        EXPECT_TRUE(back.hit);
        EXPECT_TRUE(back.bytes == plain.bytes);
    }
    // The text is keyed as the scanner reads it: the digit and its reading share the audio.
    tts->clearCache();
    say("5", 1000);
    EXPECT_TRUE(say("viis", 1000).hit);
}

TEST_F(Cache, AHitEndsAsAFreshRequestEnds) {
    const struct {
        const char* what;
        size_t refuseAt;  // the driver says stop to this chunk
        size_t stopAt;    // a stop comes during this chunk's callback
    } cases[] = {
        {"the driver refuses the first chunk", 1, 0},
        {"the driver refuses the third chunk", 3, 0},
        {"a stop during the first chunk", 0, 1},
        {"a stop during the second chunk", 0, 2},
    };
    const std::string text = "t\xf5stuklahv";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto heard = [&] {
            ChunkDriver d;
            d.refuseAt = c.refuseAt;
            d.hook = [&](size_t n) {
                if (n == c.stopAt) tts->stop();
            };
            return say(text, 200, &d);
        };
        tts->clearCache();
        const Heard stoppedFresh = heard();
        ASSERT_FALSE(stoppedFresh.hit);
        // Stopped, the first rendering is not kept.
        EXPECT_EQ(tts->getCache().count(), 0u);
        const Heard whole = say(text, 200);
        ASSERT_GT(whole.sizes.size(), 3u);
        const Heard stoppedHit = heard();
        EXPECT_TRUE(stoppedHit.hit);
        EXPECT_EQ(stoppedHit.sizes, stoppedFresh.sizes);
        EXPECT_TRUE(stoppedHit.bytes == stoppedFresh.bytes);
        // The entry stays whole for the next request.
        const Heard next = say(text, 200);
        EXPECT_TRUE(next.hit);
        EXPECT_TRUE(next.bytes == whole.bytes);
    }
    // Stopped before it began: nothing at all.
    say(text, 200);
    const unsigned long ticket = tts->stopTicket();
    tts->stop();
    ChunkDriver d;
    tts->jnisynt(text.c_str(), d, 200, ticket, tts->settings());
    EXPECT_TRUE(d.sizes.empty());
}

// The Java path and the C interface share one cache: the process's facade.
// The C interface hands out samples in host order: these bytes on x86 and ARM.
TEST(CacheShared, TheJavaPathAndTheCInterfaceHearEachOther) {
    char message[256] = "";
    ASSERT_EQ(etts_open(ETTS_DEMO_DATA, message, sizeof message), ETTS_OK) << message;
    ChunkDriver java;
    etts.jnisynt("kodu", java, 2000);
    const size_t hits = etts.getCache().hits();
    std::string c;
    auto collect = [](void* user, const short* samples, size_t count) {
        static_cast<std::string*>(user)->append(reinterpret_cast<const char*>(samples), count * sizeof(short));
        return 0;
    };
    ASSERT_EQ(etts_speak("kodu", 0, 1000, collect, nullptr, &c), ETTS_OK);
    EXPECT_EQ(etts.getCache().hits(), hits + 1);
    EXPECT_TRUE(c == java.bytes);
    etts_close();
    EXPECT_EQ(etts.getCache().count(), 0u);
}

}  // namespace
