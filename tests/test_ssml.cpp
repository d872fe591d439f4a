// The SSML reader: what each element makes of a document, written as the
// segments it gives, one per line: the prosody when it is not 100 100 100,
// the text in quotes, the pause and the marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SsmlReader.h"

namespace {

// Writes one segment as separator, pause, prosody and quoted text, in that order, so a pause shows
// up in front of the text it precedes: "a" then 300 ms then "b" gives "a" | pause 300 "b". The
// text is quoted even when empty, which keeps a segment holding only a pause apart from no
// segments at all, which gives an empty string.
std::string describe(const std::vector<SpeechSegment>& segments) {
    std::string out;
    for (const SpeechSegment& s : segments) {
        // Testing out instead of an index works because each segment adds at least its two quotes.
        if (!out.empty()) out += " | ";
        if (s.pauseMs) out += "pause " + std::to_string(s.pauseMs) + " ";
        // One value off 100 brings out all three, so a row that changes only the rate still has to
        // spell out p100 v100.
        if (s.rate != 100 || s.pitch != 100 || s.volume != 100)
            out += "r" + std::to_string(s.rate) + " p" + std::to_string(s.pitch) + " v" + std::to_string(s.volume) +
                   " ";
        // Each mark in braces where it stands in the text.
        std::string text = s.text;
        // Going from the last mark to the first keeps the offsets still to be used valid, since
        // each insertion lengthens only what follows it. Marks at one offset keep their order too:
        // with x and y both at 1 in "a", y gives a{y}, then x goes in before it and gives a{x}{y}.
        // The test i-- > 0 also copes with no marks without wrapping the unsigned index. markAt
        // must run parallel to marks, with offsets no larger than the text, or insert throws.
        for (size_t i = s.marks.size(); i-- > 0;) text.insert(s.markAt[i], "{" + s.marks[i] + "}");
        out += "\"" + text + "\"";
    }
    return out;
}

// Uses a fresh reader for each document, so no row depends on the one before. A false result only
// adds the PLAIN prefix; the segments are described either way, because a refused document still
// has to come back as text.
std::string read(const std::string& doc) {
    SsmlReader reader;
    std::vector<SpeechSegment> segments;
    const bool ok = reader.read(doc.data(), doc.size(), segments);
    return (ok ? "" : "PLAIN ") + describe(segments);
}

// One row: a document in UTF-8 and what read() should return for it, also written in UTF-8.
struct Case {
    const char* doc;
    const char* segments;
};

// Some rows fix arithmetic as well as syntax. Nested relative values multiply: 200% with -25%
// inside gives 150, and +20% with -50% inside gives 60. Twelve semitones up double the pitch to
// 200, and -6dB about halves the volume to 50. Neighbouring breaks add up, 200 + 300 = 500, while
// 3600s is held to 20000 ms. A value that is not understood, such as 120Hz, leaves that property
// at 100 without spoiling the others.
const Case cases[] = {
    // the root and its text
    {"<speak>Tere, maailm!</speak>", "\"Tere, maailm!\""},
    {"<speak/>", ""},
    // sentences and paragraphs end a segment; spaces between them are dropped
    {"<speak><s>Üks</s> <s>kaks</s></speak>", "\"Üks\" | \"kaks\""},
    {"<speak><p><s>Üks</s><s>kaks</s></p><p>kolm</p></speak>", "\"Üks\" | \"kaks\" | \"kolm\""},
    {"<speak>enne <p>sees</p> pärast</speak>", "\"enne \" | \"sees\" | \" pärast\""},
    // break: time, strength, the default, the longest
    {"<speak>a<break time=\"300ms\"/>b</speak>", "\"a\" | pause 300 \"b\""},
    {"<speak>a<break time=\"1.5s\"/>b</speak>", "\"a\" | pause 1500 \"b\""},
    {"<speak>a<break strength=\"x-strong\"/>b</speak>", "\"a\" | pause 1200 \"b\""},
    {"<speak>a<break/>b</speak>", "\"a\" | pause 500 \"b\""},
    {"<speak>a<break strength=\"none\"/>b</speak>", "\"ab\""},
    {"<speak>a<break time=\"3600s\"/></speak>", "\"a\" | pause 20000 \"\""},
    {"<speak>a<break time=\"200ms\"/><break time=\"300ms\"/>b</speak>", "\"a\" | pause 500 \"b\""},
    {"<speak>a<break time=\"soon\"/>b</speak>", "\"a\" | pause 500 \"b\""},
    {"<speak><s>a</s><break/><s>b</s></speak>", "\"a\" | pause 500 \"b\""},
    // say-as
    {"<speak><say-as interpret-as=\"characters\">ABC</say-as></speak>", "\"A B C\""},
    {"<speak><say-as interpret-as=\"spell-out\">öö</say-as></speak>", "\"ö ö\""},
    {"<speak><say-as interpret-as=\"digits\">1984</say-as></speak>", "\"1 9 8 4\""},
    {"<speak><say-as interpret-as=\"telephone\">+372 5123 4567</say-as></speak>",
     "\"+ 3 7 2, 5 1 2 3, 4 5 6 7\""},
    {"<speak><say-as interpret-as=\"date\" format=\"mdy\">12/24/2026</say-as></speak>", "\"24.12.2026\""},
    {"<speak><say-as interpret-as=\"date\">2026-12-24</say-as></speak>", "\"24.12.2026\""},
    {"<speak><say-as interpret-as=\"date\" format=\"dm\">24/12</say-as></speak>", "\"24.12.\""},
    {"<speak><say-as interpret-as=\"cardinal\">1 000 000</say-as></speak>", "\"1000000\""},
    {"<speak><say-as interpret-as=\"ordinal\">3</say-as> koht</speak>", "\"3. koht\""},
    {"<speak><say-as interpret-as=\"unknown\">x y</say-as></speak>", "\"x y\""},
    // prosody: percentages, relative values, named values, nesting
    {"<speak><prosody rate=\"150%\">kiire</prosody></speak>", "r150 p100 v100 \"kiire\""},
    {"<speak><prosody rate=\"x-slow\" pitch=\"x-high\" volume=\"x-loud\">a</prosody></speak>",
     "r50 p130 v200 \"a\""},
    {"<speak><prosody rate=\"slow\" pitch=\"low\" volume=\"soft\">a</prosody></speak>", "r75 p85 v50 \"a\""},
    {"<speak><prosody rate=\"x-fast\" pitch=\"high\" volume=\"silent\">a</prosody></speak>", "r200 p115 v0 \"a\""},
    {"<speak><prosody rate=\"fast\" pitch=\"medium\" volume=\"loud\">a</prosody></speak>", "r150 p100 v150 \"a\""},
    {"<speak><prosody rate=\"1.2\" pitch=\"+12st\" volume=\"-6dB\">a</prosody></speak>", "r120 p200 v50 \"a\""},
    {"<speak><prosody rate=\"200%\"><prosody rate=\"-25%\">a</prosody> b</prosody></speak>",
     "r150 p100 v100 \"a\" | r200 p100 v100 \" b\""},
    {"<speak><prosody pitch=\"+20%\"><prosody pitch=\"-50%\">a</prosody></prosody></speak>", "r100 p60 v100 \"a\""},
    {"<speak><prosody volume=\"x-soft\"><prosody volume=\"default\">a</prosody></prosody></speak>", "\"a\""},
    {"<speak>a <prosody rate=\"fast\">b</prosody> c</speak>", "\"a \" | r150 p100 v100 \"b\" | \" c\""},
    {"<speak><prosody rate=\"fast\" pitch=\"120Hz\">a</prosody></speak>", "r150 p100 v100 \"a\""},
    // sub, mark, lang, unknown elements
    {"<speak><sub alias=\"Maailma Terviseorganisatsioon\">WHO</sub> teatas</speak>",
     "\"Maailma Terviseorganisatsioon teatas\""},
    {"<speak><sub>ilma</sub></speak>", "\"ilma\""},
    {"<speak>Tere, <mark name=\"m1\"/>maailm. Head aega.</speak>", "\"Tere, {m1}maailm. Head aega.\""},
    {"<speak><mark name=\"algus\"/>a<mark name=\"x\"/><mark name=\"y\"/></speak>", "\"{algus}a{x}{y}\""},
    {"<speak>a<mark name=\"m\"/><break time=\"100ms\"/><mark name=\"n\"/>b</speak>",
     "\"a{m}\" | pause 100 \"{n}b\""},
    {"<speak><s>a</s><mark name=\"m\"/><s>b</s></speak>", "\"a\" | \"{m}b\""},
    {"<speak>a <prosody rate=\"fast\"><mark name=\"m\"/>b</prosody></speak>",
     "\"a {m}\" | r150 p100 v100 \"b\""},
    {"<speak><mark name=\"m\"/><prosody rate=\"fast\">b</prosody></speak>", "r150 p100 v100 \"{m}b\""},
    {"<speak><lang xml:lang=\"en-US\">hello</lang> <foo bar=\"1\">tundmatu</foo></speak>",
     "\"hello tundmatu\""},
    {"<speak><voice name=\"x\"><emphasis>rõhk</emphasis></voice></speak>", "\"rõhk\""},
    // entities, character references, CDATA, comments and processing instructions
    {"<speak>a &lt; b &amp;&amp; c &gt; d &quot;&apos;</speak>", "\"a < b && c > d \"'\""},
    {"<speak>&#245;un &#x20AC;</speak>", "\"õun €\""},
    {"<?xml version=\"1.0\"?><!DOCTYPE speak [<!ENTITY ee \"Eesti Vabariik\">]><speak>&ee;</speak>",
     "\"Eesti Vabariik\""},
    {"<speak><![CDATA[<b> & </b>]]></speak>", "\"<b> & </b>\""},
    {"<speak>a<!-- vahele -->b<?pi x?>c</speak>", "\"abc\""},
    // not SSML: the whole input as plain text
    {"<speak>Tere <b>maailm</speak>", "PLAIN \"<speak>Tere <b>maailm</speak>\""},
    {"<speak>a &nimi; b</speak>", "PLAIN \"<speak>a &nimi; b</speak>\""},
    {"Tere, maailm!", "PLAIN \"Tere, maailm!\""},
    {"<html>Tere</html>", "PLAIN \"<html>Tere</html>\""},
    {"", "PLAIN \"\""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failing row would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.doc;
}

class SsmlCase : public ::testing::TestWithParam<Case> {};

TEST_P(SsmlCase, GivesItsSegments) {
    // Latin-9 in the expectation: the reader gives Latin-9, the table is UTF-8.
    const std::string expected = SsmlReader::plainText(GetParam().segments, std::string(GetParam().segments).size()).text;
    EXPECT_EQ(read(GetParam().doc), expected) << GetParam().doc;
}

// Rows are numbered by position in the test names, so a row put in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Elements, SsmlCase, ::testing::ValuesIn(cases));

TEST(Ssml, AMalformedDocumentGivesOneReasonWithoutItsText) {
    SsmlReader reader;
    std::vector<SpeechSegment> segments;
    const std::string doc = "<speak>salajane <b>tekst</speak>";
    EXPECT_FALSE(reader.read(doc.data(), doc.size(), segments));
    EXPECT_NE(reader.error().find("line 1"), std::string::npos) << reader.error();
    // The word comes from the document itself, so finding it would mean the message quotes its
    // input.
    EXPECT_EQ(reader.error().find("salajane"), std::string::npos);
    EXPECT_EQ(reader.error().find('\n'), std::string::npos);
    // The same reader goes on to a good document: a failure must not stick, and the old reason
    // must be cleared.
    const std::string ok = "<speak>a</speak>";
    EXPECT_TRUE(reader.read(ok.data(), ok.size(), segments));
    EXPECT_EQ(reader.error(), "");
}

// Entity a is ten bytes and each of the ten entities b to k refers ten times to the one before, so
// &k; would grow to 10^11 bytes from a document of well under a kilobyte.
TEST(Ssml, EntitiesThatMultiplyAreNotExpandedWithoutBound) {
    // Expat refuses the amplification: read as plain text, nothing hangs.
    std::string doc = "<?xml version=\"1.0\"?><!DOCTYPE speak [<!ENTITY a \"aaaaaaaaaa\">";
    std::string prev = "a";
    for (char c = 'b'; c <= 'k'; ++c) {
        // Starting from a std::string makes + c append the letter; added to the bare literal it
        // would move the pointer.
        doc += std::string("<!ENTITY ") + c + " \"";
        for (int i = 0; i < 10; ++i) doc += "&" + prev + ";";
        doc += "\">";
        prev = std::string(1, c);
    }
    doc += "]><speak>&k;</speak>";
    SsmlReader reader;
    std::vector<SpeechSegment> segments;
    EXPECT_FALSE(reader.read(doc.data(), doc.size(), segments));
    // Has to be an ASSERT, since the next line indexes the first segment.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].text, doc);
}

}  // namespace
