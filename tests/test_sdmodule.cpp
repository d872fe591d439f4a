// The pieces of the speech-dispatcher module that need no server: the audio
// message encoding, what key names are read as, the SSML check, the
// mapping of the protocol's -100..100 settings, and the speaker's warm-up
// of the library's audio cache.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EttsGlobals.h"
#include "SdKeys.h"
#include "SdOutput.h"
#include "SdProtocol.h"
#include "SdSpeaker.h"
#include "SdWarmUp.h"
#include "UtteranceCache.h"
#include "etts.h"
#include "nivo_tts.h"

namespace {

// Checks the module's text and number conversions against tables, then runs a real speaker whose
// output goes into a pipe that the test reads back. The conversions are plain calls with no state
// between them. The speaker tests share the library's process-wide engine, so its cache and its
// rate carry over from one test to the next, and a test that sets the rate directly puts 100 back.
// In those tests the speaker is opened first, and the warm-up is waited for before the cache is
// measured.
std::string encoded(const std::vector<short>& samples, int rate) {
    std::vector<char> out;
    SdOutput::encodeAudio(samples.data(), samples.size(), rate, out);
    return std::string(out.begin(), out.end());
}

// The sample count is part of this text, so a case that uses it must have exactly three samples.
// The zero byte that follows the header is added where the message is put together.
const std::string HEADER_16K =
    "705-bits=16\n705-num_channels=1\n705-sample_rate=16000\n705-num_samples=3\n705-big_endian=0\n705-AUDIO";

TEST(SdOutput, AudioMessageEscapesNewlineAndEscapeBytes) {
    // Little-endian bytes: 0x0A (newline) and 0x7D (the escape) travel as
    // 0x7D and the byte with bit 5 flipped; every other byte as it is.
    const struct {
        std::vector<short> samples;
        // Given with an explicit length, because a payload may hold zero bytes. In the second case
        // 0x0A0A becomes 7D 2A 7D 2A, 0x007D becomes 7D 5D 00, and 0x2A5D stays 5D 2A: bytes that
        // look like the second half of an escape are not escaped themselves.
        std::string payload;
    } cases[] = {
        {{0x0102, 0x0304, 0x0506}, std::string("\x02\x01\x04\x03\x06\x05", 6)},
        {{0x0A0A, 0x007D, 0x2A5D}, std::string("\x7d\x2a\x7d\x2a\x7d\x5d\x00\x5d\x2a", 9)},
        {{0, -1, 0x7D0A}, std::string("\x00\x00\xff\xff\x7d\x2a\x7d\x5d", 8)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encoded(c.samples, 16000), HEADER_16K + std::string(1, '\0') + c.payload + "\n705 AUDIO\n");
}

// Zero samples still give the full header, the zero byte and the closing line, with nothing
// between them.
TEST(SdOutput, EmptyChunkIsAWholeMessage) {
    EXPECT_EQ(encoded({}, 22050),
              std::string("705-bits=16\n705-num_channels=1\n705-sample_rate=22050\n705-num_samples=0\n"
                          "705-big_endian=0\n705-AUDIO") +
                  std::string(1, '\0') + "\n705 AUDIO\n");
}

TEST(SdKeys, KeyNamesAreReadAsWordsAndCharacters) {
    using P = SdKeys::Piece;
    const struct {
        const char* key;
        // The flag is true for a piece read as a character and false for one read as a word. An
        // underscore separates modifiers from the key, yet alone it is the character itself; an
        // unknown name comes back whole as a word, and an empty name gives no pieces.
        std::vector<P> pieces;
    } cases[] = {
        {"a", {{"a", true}}},
        {"A", {{"A", true}}},
        {"ü", {{"ü", true}}},
        {"€", {{"€", true}}},
        {"$", {{"$", true}}},
        {"_", {{"_", true}}},
        {"space", {{" ", true}}},
        {"underscore", {{"_", true}}},
        {"double-quote", {{"\"", true}}},
        {"shift_a", {{"tõstuklahv", false}, {"a", true}}},
        {"shift_A", {{"tõstuklahv", false}, {"A", true}}},
        {"control_alt_delete", {{"kontroll", false}, {"alt", false}, {"kustutusklahv", false}}},
        {"enter", {{"sisestusklahv", false}}},
        {"kp-enter", {{"numbriklahvistik", false}, {"sisestusklahv", false}}},
        {"shift_kp-5", {{"tõstuklahv", false}, {"numbriklahvistik", false}, {"5", true}}},
        {"f12", {{"funktsiooniklahv 12", false}}},
        {"control", {{"kontroll", false}}},
        {"shift_underscore", {{"tõstuklahv", false}, {"_", true}}},
        {"nosuchkey", {{"nosuchkey", false}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SdKeys::pieces(c.key), c.pieces) << c.key;
}

TEST(SdProtocol, SsmlMustBeAWellFormedSpeakDocument) {
    const struct {
        const char* text;
        // True needs one single root element named speak, closed tags, known entities and valid
        // UTF-8. That is why a second root, &nbsp; and the lone byte FF are refused.
        bool ok;
    } cases[] = {
        {"<speak>Tere.</speak>", true},
        {"<speak>Tere <mark name=\"m\"/>maailm.</speak>", true},
        {"<?xml version=\"1.0\"?>\n<speak>Tere.</speak>", true},
        {"<speak>Tere &amp; head aega.</speak>", true},
        {"<speak>Tere <vale</speak>", false},
        {"<speak><p>Tere</speak>", false},
        {"<html>Tere</html>", false},
        {"<speak>Tere</speak><speak/>", false},
        {"<speak>Tere &nbsp;</speak>", false},
        {"<speak>Tere \xff</speak>", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SdProtocol::wellFormedSsml(c.text), c.ok) << c.text;
    // The optional second argument receives the text with the tags dropped and entities decoded,
    // so &amp; arrives as a plain ampersand.
    std::string words;
    EXPECT_TRUE(SdProtocol::wellFormedSsml("<speak>Tere <mark name=\"m\"/>&amp; <s>head</s>!</speak>", &words));
    EXPECT_EQ(words, "Tere & head!");
}

TEST(SdSpeaker, SettingsMapOntoTheLibrarysPercentages) {
    const struct {
        // The expected rates follow 4^(value/100) and the pitches 2^(value/100), both 100 percent
        // at 0, while volume is linear. For 40 that gives 1.741 or 174, 1.320 or 132, and (40 +
        // 100) / 2 = 70.
        int value, rate, pitch, volume;
    } cases[] = {
        {-100, 25, 50, 0},  {-50, 50, 71, 25},  {0, 100, 100, 50},
        {40, 174, 132, 70}, {50, 200, 141, 75}, {100, 400, 200, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdSpeaker::ratePercent(c.value), c.rate) << c.value;
        EXPECT_EQ(SdSpeaker::pitchPercent(c.value), c.pitch) << c.value;
        EXPECT_EQ(SdSpeaker::volumePercent(c.value), c.volume) << c.value;
    }
}

TEST(SdWarmUp, TextsAreTheModulesOwnRequestsEachOnce) {
    const std::vector<std::string>& texts = SdWarmUp::texts();
    for (const char* want : {"a", "\xc5\xa1", "\xc3\xbc", "0", "9", " ", ".", "t\xc3\xb5stuklahv", "sisestusklahv",
                             "nool \xc3\xbcles"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
    // The warm-up tests compare the cache's entry count with the length of this list, so a
    // repeated text would make the two differ.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(std::count(texts.begin(), texts.end(), texts[i]), 1) << texts[i];
}

// The speaker on a pipe, the library's process-wide engine behind it.
class Warm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        // With a non-blocking read end the readers below wait in poll, where they have a time
        // limit, and never hang in read.
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
    }
    void TearDown() override {
        // The speaker was built on the output, and the output on the descriptor, so they are taken
        // down in that order.
        speaker.reset();
        out.reset();
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void open(bool warmUp) {
        // Replaces the output before the speaker, so a test that opens a second time must reset
        // the old speaker first.
        out.reset(new SdOutput(fds[1]));
        speaker.reset(new SdSpeaker(*out, 0, warmUp));
        std::string message;
        ASSERT_TRUE(speaker->open(ETTS_DEMO_DATA, message)) << message;
    }
    // Reads what the speaker wrote up to the first audio message, or the end of the message.
    std::string untilAudio() {
        std::string got;
        char buf[4096];
        // Searches all the text gathered so far, so a marker split between two reads is still
        // found. The header's 705-AUDIO does not match, and newlines inside samples are escaped,
        // so only the closing line of an audio message does.
        while (got.find("705 AUDIO\n") == std::string::npos && got.find("702 END\n") == std::string::npos) {
            pollfd p{fds[0], POLLIN, 0};
            // On a timeout or error the text so far is returned, and the caller's own check then
            // fails.
            if (poll(&p, 1, 60000) <= 0) break;
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n > 0) got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }
    // Reads and drops what the speaker writes until the message ended.
    void drain() {
        std::string got;
        char buf[4096];
        while (got.find("702 END\n") == std::string::npos && got.find("703 STOP\n") == std::string::npos) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0) return;
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n > 0) got.append(buf, static_cast<size_t>(n));
            // A short tail is enough to recognise an end line split between two reads, and it
            // keeps long audio from piling up.
            if (got.size() > 256) got.erase(0, got.size() - 256);
        }
    }
    // The samples of one request through the C interface.
    static std::vector<short> samples(const std::string& text) {
        std::vector<short> got;
        // Captures nothing, so it converts to a plain function pointer; the vector reaches it
        // through the user argument.
        auto keep = [](void* user, const short* s, size_t n) {
            static_cast<std::vector<short>*>(user)->insert(static_cast<std::vector<short>*>(user)->end(), s, s + n);
            return 0;
        };
        EXPECT_EQ(etts_speak(text.c_str(), 0, 0, keep, nullptr, &got), ETTS_OK);
        return got;
    }
    // Stays -1 if pipe2 fails, since TearDown runs even then and must not close an unrelated
    // descriptor.
    int fds[2] = {-1, -1};
    std::unique_ptr<SdOutput> out;
    std::unique_ptr<SdSpeaker> speaker;
};

TEST_F(Warm, EveryTextIsCachedWithinTheBoundAndSoundsAsAFreshSynthesis) {
    open(true);
    ASSERT_TRUE(speaker->waitWarm(120000));
    const size_t all = SdWarmUp::texts().size();
    EXPECT_EQ(speaker->warmed(), all);
    // None pushed out by a later one: the first are heard most.
    EXPECT_EQ(etts.getCache().count(), all);
    EXPECT_LE(etts.getCache().size(), UtteranceCache::LIMIT);
    const char* const texts[] = {"a", " ", "5", "t\xc3\xb5stuklahv", "nool \xc3\xbcles"};
    std::vector<std::vector<short>> warmed;
    for (const char* text : texts) {
        // One more hit after the request shows that the samples came from the cache and were not
        // synthesised anew.
        const size_t hits = etts.getCache().hits();
        warmed.push_back(samples(text));
        EXPECT_EQ(etts.getCache().hits(), hits + 1) << text;
        EXPECT_FALSE(warmed.back().empty()) << text;
    }
    for (size_t i = 0; i < warmed.size(); ++i) {
        // Cleared before each request so that the comparison is with a fresh synthesis. This needs
        // its own loop, because clearing earlier would spoil the hit counts above.
        etts.clearCache();
        EXPECT_EQ(samples(texts[i]), warmed[i]) << texts[i];
    }
}

TEST_F(Warm, AMessageDuringTheWarmUpIsSpokenBeforeItEnds) {
    open(true);
    ASSERT_TRUE(speaker->waitWarm(120000));
    // A new rate warms everything again; the letter comes at once.
    speaker->setRate(30);
    EXPECT_EQ(speaker->warmed(), 0u);
    ASSERT_TRUE(speaker->reserve());
    speaker->speak({{"k", 0}});
    const std::string got = untilAudio();
    EXPECT_NE(got.find("705 AUDIO\n"), std::string::npos);
    EXPECT_LT(speaker->warmed(), SdWarmUp::texts().size());
    // Nothing else reads the pipe, so the rest of the message is taken off it before waiting for
    // the warm-up.
    drain();
    // The warm-up goes on after it, with the new rate.
    ASSERT_TRUE(speaker->waitWarm(120000));
    // The direct request must use the same percentage as the speaker's warm-up, or it would miss
    // the cache.
    etts_set_rate(SdSpeaker::ratePercent(30));
    const size_t hits = etts.getCache().hits();
    samples("b");
    EXPECT_EQ(etts.getCache().hits(), hits + 1);
    etts_set_rate(100);
}

TEST_F(Warm, OnlyASettingThatChangesTheSamplesWarmsAgain) {
    open(true);
    ASSERT_TRUE(speaker->waitWarm(120000));
    const size_t all = SdWarmUp::texts().size();
    // The server repeats its settings before messages: the same values keep what is warmed.
    speaker->setRate(0);
    speaker->setPitch(0);
    // Volume 100 maps to 100 percent and counts as unchanged here; 0 would mean 50 percent.
    speaker->setVolume(100);
    speaker->setPunctuation(ETTS_PUNCT_NONE);
    EXPECT_EQ(speaker->warmed(), all);
    const struct {
        void (SdSpeaker::*set)(int);
        int value;
    } cases[] = {{&SdSpeaker::setRate, 20}, {&SdSpeaker::setPitch, -20}, {&SdSpeaker::setVolume, 50},
                 {&SdSpeaker::setPunctuation, ETTS_PUNCT_ALL}};
    // The changes add up: the pitch case runs with the rate of 20 still set, and so on.
    for (const auto& c : cases) {
        (speaker.get()->*c.set)(c.value);
        // The drop must show as soon as the setter returns, before any waiting.
        EXPECT_LT(speaker->warmed(), all) << c.value;
        EXPECT_TRUE(speaker->waitWarm(120000)) << c.value;
        EXPECT_LE(etts.getCache().size(), UtteranceCache::LIMIT);
    }
}

TEST_F(Warm, AtTheSlowestRateTheFirstTextsStayWithinTheWarmUpsShare) {
    open(true);
    speaker->setRate(-100);  // four times as long as at 0
    ASSERT_TRUE(speaker->waitWarm(120000));
    // The wait succeeded although not every text is cached, so a finished warm-up does not imply a
    // full list.
    EXPECT_LT(etts.getCache().count(), SdWarmUp::texts().size());
    EXPECT_LE(etts.getCache().size(), UtteranceCache::LIMIT);
    etts_set_rate(SdSpeaker::ratePercent(-100));
    for (const char* text : {"a", "b"}) {
        const size_t hits = etts.getCache().hits();
        samples(text);
        EXPECT_EQ(etts.getCache().hits(), hits + 1) << text;
    }
    etts_set_rate(100);
}

TEST_F(Warm, ANewVoiceWarmsAgainAndOffWarmsNothing) {
    open(true);
    ASSERT_TRUE(speaker->waitWarm(120000));
    speaker->close();
    // Closing the speaker must empty the cache, and opening the same data again then counts as a
    // new voice.
    EXPECT_EQ(etts.getCache().count(), 0u);
    std::string message;
    ASSERT_TRUE(speaker->open(ETTS_DEMO_DATA, message));
    EXPECT_LT(speaker->warmed(), SdWarmUp::texts().size());
    EXPECT_TRUE(speaker->waitWarm(120000));
    speaker.reset();
    open(false);
    // This wait is expected to fail, so its limit is short.
    EXPECT_FALSE(speaker->waitWarm(200));
    EXPECT_EQ(speaker->warmed(), 0u);
    // The earlier warm-up had filled the cache, so this also checks that destroying that speaker
    // left nothing behind.
    EXPECT_EQ(etts.getCache().count(), 0u);
}

}  // namespace
