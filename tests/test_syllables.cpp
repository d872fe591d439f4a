// Syllabification and phone names: word in, syllables (offset, ordinal,
// last) out; letter and flags in, phone name out.
#include <gtest/gtest.h>

#include <string>

#include "LispAna.h"
#include "Phoneme.h"
#include "Syllabificator.h"
#include "Syllable.h"
#include "Word.h"

namespace {

// "ka(0,1) la(2,2,last)": text, byte offset, ordinal, and whether the
// syllable was closed by the end of the word.  Also checks that each
// syllable has one phoneme per byte.
std::string cut(const std::string& text) {
    Word w;
    stemData sd;
    EXPECT_EQ(0, Syllabificator::syllabify(text.c_str(), sd, &w));
    std::string out;
    for (TreeElm* e = w.getFirstChild(); e != nullptr; e = e->getNext()) {
        Syllable* s = static_cast<Syllable*>(e);
        if (!out.empty()) out += ' ';
        out += s->toString() + "(" + std::to_string(s->getFirstPhonemeNumber()) + "," + std::to_string(s->getNumber()) +
               (s->getIsLastInWord() ? ",last" : "") + ")";
        EXPECT_EQ(static_cast<int>(s->toString().size()), s->igetNumberOfPhonemes()) << text;
    }
    return out;
}

}  // namespace

TEST(Syllabify, Table) {
    struct Case {
        const char* word;
        const char* syllables;
    };
    const Case cases[] = {
        {"kala", "ka(0,1) la(2,2,last)"},
        {"kalla", "kal(0,1) la(3,2,last)"},
        {"raamat", "raa(0,1) mat(3,2,last)"},
        {"aastasse", "aas(0,1) tas(3,2) se(6,3,last)"},
        {"sprinter", "sprin(0,1) ter(5,2,last)"},
        {"kaubamaja", "kau(0,1) ba(3,2) ma(5,3) ja(7,4,last)"},
        {"l\xF5una", "l\xF5u(0,1) na(3,2,last)"},
        {"ema", "e(0,1) ma(1,2,last)"},
        {"pood", "pood(0,1,last)"},
        {"pst", "pst(0,1,last)"},
        {"kaaa", "kaa(0,1) a(3,2,last)"},
        {"kaei", "kae(0,1) i(3,2,last)"},
        {"kaoo", "ka(0,1) oo(2,2,last)"},
        {"aoo", "ao(0,1) o(2,2,last)"},
        {"tyyp", "tyyp(0,1,last)"},
        {"a", "a(0,1,last)"},
        {"12", ""},
        {"!", ""},
        {"", ""},
        {"ka-ta", "ka(0,1)"},
        // Upper case and the Latin-9 letters fall into the same classes.
        {"KALLA", "KAL(0,1) LA(3,2,last)"},
        {"\xE4\xE4r", "\xE4\xE4r(0,1,last)"},
        {"\xA8okolaad", "\xA8o(0,1) ko(2,2) laad(4,3,last)"},
        {"m\374\374a", "m\374\374(0,1) a(3,2,last)"},
        {"\xF5\xFC", "\xF5\xFC(0,1,last)"},
        // A third vowel always closes the syllable.
        {"aaaa", "aa(0,1) aa(2,2,last)"},
        // A non-letter after a vowel closes through the vowel; after two vowels too.
        {"kala1", "ka(0,1) la(2,2)"},
        {"kaa.", "kaa(0,1)"},
        {"kaoo-", "ka(0,1) oo(2,2)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.syllables, cut(c.word)) << c.word;
}

// A consonant right before a non-letter closes the syllable through that
// consonant and ends the scan, whether it is an onset consonant or a coda
// consonant.
TEST(Syllabify, ConsonantBeforeNonLetter) {
    struct Case {
        const char* word;
        const char* syllables;
    };
    const Case cases[] = {
        {"k-a", "k(0,1)"},
        {"pst1", "pst(0,1)"},
        {"kat-a", "kat(0,1)"},
        {"kalt1", "kalt(0,1)"},
        {"kaas-", "kaas(0,1)"},
        {"kala-kass", "ka(0,1) la(2,2)"},
        {"kalat-kass", "ka(0,1) lat(2,2)"},
        {"\xA8\xA8 x", "\xA8\xA8(0,1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.syllables, cut(c.word)) << c.word;
}

TEST(Syllabify, WordConstructorSyllabifiesItsText) {
    stemDataPair part("kaubamaja", stemData());
    Word w(part);
    EXPECT_EQ("kaubamaja", w.toString());
    EXPECT_EQ(4, w.igetNumberOfSyllables());
    EXPECT_EQ("kau", w.getFirstChild()->toString());
    EXPECT_EQ("ja", w.getLastChild()->toString());
}

TEST(Syllabify, PauseWordAndPauseSyllable) {
    Word w(std::string("pau"));
    ASSERT_NE(nullptr, w.getFirstChild());
    EXPECT_EQ(w.getFirstChild(), w.getLastChild());
    Syllable* s = static_cast<Syllable*>(w.getFirstChild());
    EXPECT_EQ("pau", s->toString());
    ASSERT_NE(nullptr, s->getFirstChild());
    EXPECT_EQ(s->getFirstChild(), s->getLastChild());
    Phoneme* p = static_cast<Phoneme*>(s->getFirstChild());
    EXPECT_TRUE(p->getIsPau());
    EXPECT_EQ("pau", p->toString());
    EXPECT_EQ("pau", p->igetCurrentPhoneme());

    // Only "pau" gets a syllable from the text constructor.
    Word other(std::string("kala"));
    EXPECT_EQ(nullptr, other.getFirstChild());

    // The same text through the syllabifier's constructor is three letters.
    stemData sd;
    Syllable letters("pau", sd, 0, 1, true);
    std::string names;
    for (TreeElm* e = letters.getFirstChild(); e != nullptr; e = e->getNext())
        names += e->toString() + (static_cast<Phoneme*>(e)->getIsPau() ? "!" : "") + " ";
    EXPECT_EQ("p a u ", names);

    Syllable empty("", sd, 0, 1, true);
    EXPECT_EQ(nullptr, empty.getFirstChild());
}

TEST(PhoneName, LettersMapToPhoneNames) {
    struct Case {
        char letter;
        const char* name;
    };
    const Case cases[] = {
        {'\xF5', "q"}, {'\xE4', "x"}, {'\xF6', "c"}, {'\xFC', "y"},  {'\xA8', "sh"},   {'\xB8', "sh"},   {'\xD5', "q"},
        {'\xC4', "x"}, {'\xD6', "c"}, {'\xDC', "y"}, {'\xA6', "sh"}, {'\xB4', "sh"},   {'k', "k"},       {'K', "k"},
        {'a', "a"},    {'y', "y"},    {'1', "1"},    {'!', "!"},     {'\xE9', "\xE9"}, {'\xC9', "\xE9"},
    };
    for (const Case& c : cases) {
        Phoneme p(c.letter);
        EXPECT_EQ(c.name, p.toString()) << static_cast<int>(static_cast<unsigned char>(c.letter));
        EXPECT_EQ(c.name, p.igetCurrentPhoneme());
        EXPECT_FALSE(p.getIsPau());
    }
}

TEST(PhoneName, FlagsAddSuffixes) {
    Phoneme l('l');
    l.setIsPpalatalized(true);
    EXPECT_EQ("ly", l.toString());
    EXPECT_TRUE(l.getIsPpalatalized());
    l.setIsPpalatalized(false);
    EXPECT_EQ("l", l.toString());

    Phoneme a('a');
    a.setIsQ3(true);
    EXPECT_EQ("a:", a.toString());
    EXPECT_TRUE(a.getIsQ3());

    Phoneme t('T');
    t.setIsQ3(true);
    t.setIsPpalatalized(true);
    EXPECT_EQ("ty:", t.toString());

    Phoneme o('\xD5');
    o.setIsPpalatalized(true);
    EXPECT_EQ("qy", o.toString());

    Phoneme s('s');
    s.setIsStressed(true);
    EXPECT_TRUE(s.getIsStressed());
    EXPECT_EQ("s", s.toString());

    Phoneme p('n');
    p.setIsQ3(true);
    p.setIsPau(true);
    EXPECT_EQ("pau", p.toString());
    EXPECT_EQ("pau", p.igetCurrentPhoneme());
    p.setIsPau(false);
    EXPECT_EQ("n:", p.toString());

    Phoneme pause;
    EXPECT_EQ("", pause.toString());
    pause.setIsPau(true);
    EXPECT_EQ("pau", pause.toString());
}

// Every word of up to six bytes over vowels, consonants and a non-letter:
// the syllables are non-empty, contiguous from offset 0, numbered from 1,
// hold at most two vowels, and cover the whole word (the final one marked
// last) exactly when the word is made of letters only.
TEST(Syllabify, InvariantsOverSmallAlphabet) {
    const std::string alphabet = "aokt-\xF5";
    auto isVowel = [](char c) { return c == 'a' || c == 'o' || c == '\xF5'; };
    std::string word;
    for (size_t len = 0; len <= 6; ++len) {
        size_t total = 1;
        for (size_t i = 0; i < len; ++i) total *= alphabet.size();
        for (size_t code = 0; code < total; ++code) {
            word.clear();
            for (size_t i = 0, c = code; i < len; ++i, c /= alphabet.size()) word += alphabet[c % alphabet.size()];
            Word w;
            stemData sd;
            Syllabificator::syllabify(word.c_str(), sd, &w);
            std::string covered;
            size_t n = 0;
            bool lastSeen = false;
            for (TreeElm* e = w.getFirstChild(); e != nullptr; e = e->getNext()) {
                Syllable* s = static_cast<Syllable*>(e);
                ASSERT_FALSE(lastSeen) << word;
                ASSERT_FALSE(s->toString().empty()) << word;
                ASSERT_EQ(covered.size(), s->getFirstPhonemeNumber()) << word;
                ASSERT_EQ(++n, s->getNumber()) << word;
                int vowels = 0;
                for (char c : s->toString()) vowels += isVowel(c) ? 1 : 0;
                ASSERT_LE(vowels, 2) << word;
                covered += s->toString();
                lastSeen = s->getIsLastInWord();
            }
            ASSERT_EQ(0u, word.compare(0, covered.size(), covered)) << word;
            const bool lettersOnly = !word.empty() && word.find('-') == std::string::npos;
            ASSERT_EQ(lettersOnly, lastSeen) << word;
            if (lettersOnly) {
                ASSERT_EQ(word, covered);
            }
        }
    }
}
