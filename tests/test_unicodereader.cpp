// Text outside Latin-9 read by name: the bytes the scanner gets, the same
// sentences as the ASCII forms give, text that arrives in blocks, Java's
// UTF-16, and input made to make the conversion blow up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EttsGlobals.h"
#include "UnicodeNames.h"
#include "UnicodeReader.h"
#include "Utf8Decoder.h"
#include "ibNormalize.h"
#include "frontend_support.h"
#include "label_fixtures.h"
#include "nivo_tts.h"

namespace {

using label_fixtures::KeepingPrinters;
using label_fixtures::QuietStdout;
using label_fixtures::SentenceLines;

// The cases are written in UTF-8 for the reader and turned into code points
// by the driver's decoder.
std::u32string U(const std::string& utf8) {
    Utf8Decoder decoder;
    std::u32string out;
    decoder.decode(utf8.data(), utf8.size(), out);
    decoder.finish(out);
    return out;
}

// Latin-9 bytes from UTF-8 source text whose every character Latin-9 has.
using frontend_support::L9;

std::string read(const std::u32string& cps) {
    std::string out;
    UnicodeReader::convert(cps.data(), cps.size(), out);
    return out;
}

struct ReadCase {
    const char* text;  /* UTF-8 */
    const char* bytes; /* UTF-8 of the Latin-9 the scanner gets */
};

TEST(UnicodeReader, WhatTheScannerGets) {
    const ReadCase cases[] = {
        {"Aitäh 👋", "Aitäh  lehvitav käsi "},
        {"👋🏽👍", " lehvitav käsi: keskmine nahatoon  meeldib "},
        {"👨‍👩‍👧‍👦!", " perekond: mees, naine, tüdruk, poiss !"},
        {"🇪🇪", " lipp: eesti "},
        {"❤️ ja ❤", " punane süda  ja  punane süda "},
        {"1️⃣2⃣3", " klahv: 1  klahv: 2 3"},
        // Latin-9 passes as it is, also "©" with a selector and the euro.
        {"Šokk €5 ©️", "Šokk €5 ©"},
        {"„Tere“ – ‘sina’…", "\"Tere\" - 'sina'..."},
        {"a—b‐c ‹d›", "a-b-c \"d\""},
        {"−5 ja 3 − 2, 3−2", "-5 ja 3 - 2, 3 -2"},
        {"− ja −x", " miinusmärk  ja  miinusmärk x"},
        {"2½ ja ½, 3¼ ¾", "2 ja pool  ja  pool , 3 ja veerand   kolmveerand "},
        {"a\u2009b\u2028c", "a b\nc"},
        // Nothing without a name, but it keeps the words apart as the
        // skipped byte did: letters of other scripts, a regional indicator
        // alone, a broken byte.  A lone combining mark, selector, joiner,
        // tag or skin tone belongs to what stands before it.
        {"ж中x", "\x1F\x1Fx"},
        {"kala中kass kala\uFFFDkass", "kala\x1Fkass kala\x1Fkass"},
        // A letter with a diacritic Latin-9 lacks is its Latin-9 letter,
        // composed or not.
        {"Dvořák Čapek Łódź ǘ", "Dvorák Capek Lódz ü"},
        {"Dvor\u030Cák C\u030Capek", "Dvorák Capek"},
        {"e\u0301\u0301", "e"},
        {"\u0301\uFE0F\u200D🏿x🇪", "x\x1F"},
        {"ka\u200Bla\U000E0067\u2060", "kala"},
        // A broken ZWJ sequence is named as far as it goes.
        {"👨‍👩‍x", " mees  naine x"},
        {"", ""},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(read(U(c.text)), L9(c.bytes)) << c.text;
}

TEST(UnicodeReader, BlocksOfAnySizeReadAsTheWhole) {
    const std::u32string text = U("Aitäh 👋🏽! 👨‍👩‍👧‍👦 ja 1️⃣, −5 ja 2½ 🇪🇪🇪🇪 „x“ ❤️");
    const std::string whole = read(text);
    for (size_t block = 1; block <= text.size(); ++block) {
        UnicodeReader reader;
        std::string out;
        for (size_t i = 0; i < text.size(); i += block)
            reader.put(text.data() + i, std::min(block, text.size() - i), out);
        reader.finish(out);
        EXPECT_EQ(out, whole) << "blocks of " << block;
    }
}

TEST(UnicodeReader, Utf16SurrogatesPairedOrSkipped) {
    const struct {
        std::u16string units;
        std::u32string same;
    } cases[] = {
        {u"A\U0001F44B", U"A\U0001F44B"},
        {{u'A', 0xD83D, u'B'}, U"AB"},
        {{u'A', 0xDC4B, u'B'}, U"AB"},
        {{u'A', 0xDC4B, 0xD83D}, U"A"},
        {{0xD83D, 0xD83D, 0xDC4B}, U"\U0001F44B"},
        {{u'a', 0, u'b'}, U"a b"},
    };
    for (const auto& c : cases) {
        std::string out;
        UnicodeReader::convertUtf16(reinterpret_cast<const unsigned short*>(c.units.data()), c.units.size(), out);
        EXPECT_EQ(out, read(c.same)) << &c - cases;
    }
}

TEST(UnicodeReader, Latin9CodePointsPassAsCnvGivesThem) {
    // What passes is what the conversion without names gives, byte for byte.
    for (char32_t c = 1; c < 0x10000; ++c) {
        const unsigned char b = static_cast<unsigned char>(cnv(static_cast<unsigned short>(c)));
        if (b == 0xA2 && c != 0xA2) continue;
        const std::u32string one(1, c);
        ASSERT_EQ(read(one), std::string(1, static_cast<char>(b))) << std::hex << static_cast<unsigned long>(c);
    }
}

// Runs of what would make a naive conversion quadratic or its output
// explode: the output stays within a few bytes per code point.
TEST(UnicodeReader, BadInputStaysBounded) {
    const struct {
        const char* unit;
        size_t repeat;
        size_t maxBytesPerCodePoint;
    } cases[] = {
        {"😀", 100000, 40},       {"\u0301", 1 << 19, 0}, {"\u200D", 1 << 19, 0},
        {"👨\u200D", 100000, 10}, {"\uFE0F", 1 << 19, 0}, {"😀\uFE0F\uFE0F\uFE0F", 50000, 10},
    };
    for (const auto& c : cases) {
        std::u32string text;
        const std::u32string unit = U(c.unit);
        for (size_t i = 0; i < c.repeat; ++i) text += unit;
        const std::string out = read(text);
        EXPECT_LE(out.size(), c.maxBytesPerCodePoint * text.size()) << c.unit;
        if (c.maxBytesPerCodePoint == 0) {
            EXPECT_TRUE(out.empty()) << c.unit;
        }
    }
}

// Sentences of Latin-9 text through the normalization stage, as the library reads them.
std::vector<SentenceLines> normalizedSentences(const std::string& latin9) {
    KeepingPrinters printers;
    Utterance utt{&Nivo_tts::getAna()};
    ibString in;
    in.setText(latin9);
    ibNormalize normalized(in);
    normalized.setAnalyser(&Nivo_tts::getAna());
    QuietStdout quiet;
    Tokenizer::tokenize(&normalized, &utt, &printers.man);
    return printers.sentences;
}

class UnicodeSpeech : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Nivo_tts::getAna().load(ETTS_DEMO_DATA); }
};

TEST_F(UnicodeSpeech, TypographicMarksMakeTheSentencesOfTheirAsciiForms) {
    const struct {
        const char* typographic;
        const char* ascii;
    } cases[] = {
        {"Ta ütles: „Tere“, ja läks – kiiresti… Jah.", "Ta ütles: \"Tere\", ja läks - kiiresti... Jah."},
        {"‘Jah’ — ütles ta.", "'Jah' - ütles ta."},
        {"Külma on −5 kraadi.", "Külma on -5 kraadi."},
        {"Vahe on 5 − 3 ehk 5−3.", "Vahe on 5 - 3 ehk 5 -3."},
        {"Ootasin 2½ tundi ja ¾ tunnist.", "Ootasin 2 ja pool tundi ja kolmveerand tunnist."},
    };
    for (const auto& c : cases) {
        const std::vector<SentenceLines> got = normalizedSentences(read(U(c.typographic)));
        const std::vector<SentenceLines> want = normalizedSentences(L9(c.ascii));
        ASSERT_FALSE(want.empty());
        ASSERT_FALSE(want[0].labels.empty());
        ASSERT_EQ(got.size(), want.size()) << c.ascii;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].labels, want[i].labels) << c.ascii;
    }
}

}  // namespace
