#include <gtest/gtest.h>

#include <string>

#include "UnicodeNames.h"

namespace {

// The name of the longest sequence at the start of s, with the code points it took.
std::string longestOf(const std::u32string& s, size_t* used) {
    const char* name = UnicodeNames::longest(s.data(), s.size(), used);
    return name ? name : "(none)";
}

struct NameCase {
    std::u32string text;
    const char* name; /* Latin-9 */
    size_t used;
};

TEST(UnicodeNames, LongestNamedSequence) {
    const NameCase cases[] = {
        {U"\U0001F44B", "lehvitav k\xe4si", 1},
        {U"\U0001F44B tere", "lehvitav k\xe4si", 1},
        // A skin tone belongs to the emoji before it.
        {U"\U0001F44B\U0001F3FB", "lehvitav k\xe4si: hele nahatoon", 2},
        // A family, joined by ZWJ, is one name; a broken one is named as far as it goes.
        {U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", "perekond: mees, naine, t\xfc\x64ruk, poiss", 7},
        {U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200Dx", "perekond: mees, naine, t\xfc\x64ruk", 5},
        // Two regional indicators are a flag; one alone has no name.
        {U"\U0001F1EA\U0001F1EA", "lipp: eesti", 2},
        {U"\U0001F1EAx", "(none)", 0},
        // U+FE0F is part of the sequence wherever it stands.
        {U"\u2764", "punane s\xfc" "da", 1},
        {U"\u2764\uFE0F", "punane s\xfc" "da", 2},
        {U"\u2764\uFE0F\uFE0F", "punane s\xfc" "da", 2},
        {U"1\uFE0F\u20E3", "klahv: 1", 3},
        {U"1\u20E3", "klahv: 1", 2},
        {U"1x", "(none)", 0},
        // Our own names where CLDR's read badly.
        {U"#\uFE0F\u20E3", "klahv: trellim\xe4rk", 3},
        {U"\u00AB", "vasak nurkjutum\xe4rk", 1},
        {U"\uFE0F", "(none)", 0},
        {U"\u200D", "(none)", 0},
        {U"", "(none)", 0},
    };
    for (const NameCase& c : cases) {
        size_t used = 99;
        EXPECT_EQ(longestOf(c.text, &used), c.name) << "case " << &c - cases;
        EXPECT_EQ(used, c.used) << "case " << &c - cases;
    }
}

TEST(UnicodeNames, OneCodePoint) {
    const struct {
        char32_t cp;
        const char* name;
    } cases[] = {
        {',', "koma"},
        {'?', "k\xfcsim\xe4rk"},
        {'*', "t\xe4rn"},
        {'-', "sidekriips"},
        {0x20AC, "euro"},
        {0x2212, "miinusm\xe4rk"},
        {0x2026, "m\xf5ttepunktid"},
    };
    for (const auto& c : cases) {
        const char* name = UnicodeNames::name(c.cp);
        ASSERT_NE(name, nullptr) << std::hex << static_cast<unsigned long>(c.cp);
        EXPECT_STREQ(name, c.name);
    }
    for (char32_t none : {char32_t('a'), char32_t(' '), char32_t(0x0301), char32_t(0xFFFD), char32_t(0x10FFFF)})
        EXPECT_EQ(UnicodeNames::name(none), nullptr) << std::hex << static_cast<unsigned long>(none);
}

TEST(UnicodeNames, LettersWithDiacriticsLatin9Lacks) {
    const struct {
        char32_t cp;
        char letter;
    } cases[] = {
        {0x010D, 'c'}, {0x010C, 'C'}, {0x01D8, '\xfc'}, {0x0142, 'l'}, {0x0151, 'o'},
        {0x1EC7, 'e'}, {0x00E4, 0},   {0x0161, 0},      {0x0416, 0},   {0x1F44B, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnicodeNames::latin9Letter(c.cp), c.letter) << std::hex << static_cast<unsigned long>(c.cp);
}

TEST(UnicodeNames, MarksBelongToTheCharacterBefore) {
    for (char32_t cp : {0x0301, 0x0308, 0x20E3, 0x200D, 0x200B, 0xFE0F, 0xFE00, 0xE0067, 0x0BCD})
        EXPECT_TRUE(UnicodeNames::mark(cp)) << std::hex << static_cast<unsigned long>(cp);
    for (char32_t cp : {0x61, 0x00E4, 0x0416, 0x1F44B, 0x1F3FB, 0x2212, 0x10FFFF})
        EXPECT_FALSE(UnicodeNames::mark(cp)) << std::hex << static_cast<unsigned long>(cp);
}

TEST(UnicodeNames, NoNameEndsTheSentenceItStandsIn) {
    for (char32_t cp = 0x80; cp < 0x20000; ++cp) {
        const char* name = UnicodeNames::name(cp);
        if (!name) continue;
        EXPECT_EQ(std::string(name).find_first_of(".!?"), std::string::npos) << name;
    }
}

TEST(UnicodeNames, EveryNameIsLowerCaseLatin9Text) {
    // Walks every one-code-point name of the planes that hold them.
    size_t named = 0;
    for (char32_t cp = 0; cp < 0x20000; ++cp) {
        const char* name = UnicodeNames::name(cp);
        if (!name) continue;
        ++named;
        ASSERT_NE(name[0], 0);
        for (const char* p = name; *p; ++p) {
            const unsigned char b = static_cast<unsigned char>(*p);
            EXPECT_FALSE(b < 0x20 || (b >= 0x7F && b < 0xA0)) << std::hex << static_cast<unsigned long>(cp);
            EXPECT_FALSE(b >= 'A' && b <= 'Z') << std::hex << static_cast<unsigned long>(cp);
        }
    }
    EXPECT_GT(named, 1000u);
}

}  // namespace
