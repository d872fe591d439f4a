// The pieces of the speech-dispatcher module that need no server: the audio
// message encoding, what key names are read as, the SSML check and the
// mapping of the protocol's -100..100 settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdKeys.h"
#include "SdOutput.h"
#include "SdProtocol.h"
#include "SdSpeaker.h"

namespace {

// Packs samples into one complete audio message, which the first two tests compare byte for byte
// with literal text. The remaining tests run tables of key names, SSML texts and settings through
// functions called without an object, so no test depends on another having run. The loops use
// EXPECT checks, so one failing row does not hide the rows after it.
std::string encoded(const std::vector<short>& samples, int rate) {
    std::vector<char> out;
    SdOutput::encodeAudio(samples.data(), samples.size(), rate, out);
    // Copying by iterator range keeps zero bytes, which a C string would be cut at.
    return std::string(out.begin(), out.end());
}

// The sample count is fixed at 3 here, so every row of the table that uses this header must hold
// exactly three samples.
const std::string HEADER_16K =
    "705-bits=16\n705-num_channels=1\n705-sample_rate=16000\n705-num_samples=3\n705-big_endian=0\n705-AUDIO";

TEST(SdOutput, AudioMessageEscapesNewlineAndEscapeBytes) {
    // Little-endian bytes: 0x0A (newline) and 0x7D (the escape) travel as
    // 0x7D and the byte with bit 5 flipped; every other byte as it is.
    const struct {
        std::vector<short> samples;
        // Lengths are given explicitly because payloads may contain zero bytes. In the second row
        // 0x0A0A becomes 7d 2a 7d 2a, 0x007D becomes 7d 5d 00, and 0x2A5D stays 5d 2a, since those
        // two bytes need no escape: 9 bytes from 6.
        std::string payload;
    } cases[] = {
        {{0x0102, 0x0304, 0x0506}, std::string("\x02\x01\x04\x03\x06\x05", 6)},
        {{0x0A0A, 0x007D, 0x2A5D}, std::string("\x7d\x2a\x7d\x2a\x7d\x5d\x00\x5d\x2a", 9)},
        {{0, -1, 0x7D0A}, std::string("\x00\x00\xff\xff\x7d\x2a\x7d\x5d", 8)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encoded(c.samples, 16000), HEADER_16K + std::string(1, '\0') + c.payload + "\n705 AUDIO\n");
}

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
        // In a piece, true marks a character and false a word. "shift_kp-5" gives two words and
        // the character "5", while "_" alone stays a character. An unknown name comes back whole
        // as a word, and an empty key gives no pieces.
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
    // The rejected rows include a wrong root, a second root, an unclosed tag, an entity XML does
    // not predefine and a byte that is not valid UTF-8.
    const struct {
        const char* text;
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
    std::string words;
    // The optional second argument receives the text with tags dropped and entities decoded.
    EXPECT_TRUE(SdProtocol::wellFormedSsml("<speak>Tere <mark name=\"m\"/>&amp; <s>head</s>!</speak>", &words));
    EXPECT_EQ(words, "Tere & head!");
}

TEST(SdSpeaker, SettingsMapOntoTheLibrarysPercentages) {
    const struct {
        // The expected numbers fit rate = 100 * 4^(value/100), pitch = 100 * 2^(value/100) and
        // volume = (value + 100) / 2, rounded to the nearest whole number. For 40 that is 174.1,
        // 132.0 and 70, so 174, 132 and 70.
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

}  // namespace
