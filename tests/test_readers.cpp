// Each reader of the normalizer on its own, over one context: what it reads
// at the start of a text, how far, and what it leaves to the others.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AbbreviationReader.h"
#include "AddressReader.h"
#include "CharacterReader.h"
#include "DateTimeReader.h"
#include "Lexicon.h"
#include "NormContext.h"
#include "NormTable.h"
#include "NounCase.h"
#include "NumberReader.h"
#include "UnitReader.h"
#include "frontend_support.h"

namespace {

using frontend_support::L9;

// The readers over one whole text, as TextNormalizer wires them.
struct Readers {
    // cx points into this object's own text and out, so a copy of a Readers would still read and
    // write through the first one. This body runs after all members are built, so the readers are
    // handed cx before these fields are set.
    explicit Readers(const std::string& utf8) : text(L9(utf8)) {
        cx.end = text.data() + text.size();
        cx.final = true;
        cx.out = &out;
        cx.lexicon = &Lexicon::builtIn();
    }
    const char* begin() const { return text.data(); }
    // How many bytes a reader read from the start, -1 for none.
    long used(const char* end) const { return end ? end - text.data() : -1; }

    std::string text;
    std::string out;
    // Members are built in the order they are declared. cx has to stand before the readers that
    // take it, and cases, dates and units before numbers, or a reader would be given an object not
    // yet constructed.
    NormContext cx;
    NounCase cases{cx};
    CharacterReader characters{cx, cases};
    AbbreviationReader abbreviations{cx};
    AddressReader addresses{cx};
    DateTimeReader dates{cx};
    UnitReader units{cx};
    NumberReader numbers{cx, cases, dates, units};
};

// The count is in Latin-9 bytes, since the text has been through L9 by then: a letter such as "ü"
// counts as one.
struct Case {
    const char* text;
    long used;        /* bytes read, -1: not this reader's */
    const char* read; /* what it wrote */
};

// The count shows where the reader stops. In "3. klassis" it takes the digit and its dot, 2 bytes,
// and the noun left behind still sets the form "kolmandas". In "5 kg." the unit is taken but the
// sentence's dot is not, and in "2 500 eurot" the space inside the number is taken.
TEST(NumberReader, NumbersWithWhatFollowsThem) {
    const Case cases[] = {
        {"7-le ja", 4, "seitsmele"},
        {"1980ndatel", 10, "tuhande üheksasaja kaheksakümnendatel"},
        {"2 500 eurot", 5, "kaks tuhat viissada"},
        {"3. klassis", 2, "kolmandas"},
        {"5 kg.", 4, "viis kilogrammi"},
        {"10-12 cm", 8, "kümme kuni kaksteist sentimeetrit"},
        {"53 44 22 11", 11, "viiskümmend kolm nelikümmend neli kakskümmend kaks üksteist"},
        {"1/3", 3, "üks kolmandik"},
    };
    for (const Case& c : cases) {
        Readers r(c.text);
        EXPECT_EQ(r.used(r.numbers.read(r.begin(), nullptr)), c.used) << c.text;
        EXPECT_EQ(r.out, L9(c.read)) << c.text;
    }
}

// A time ends before a hyphen, so "10:30-12" gives 5 bytes, and full hours are said without
// minutes. Texts shaped like a date or time but out of range, such as "99:99", are refused with
// null.
TEST(DateTimeReader, DatesAndTimesOnly) {
    const Case cases[] = {
        {"12.05.2014 oli", 10, "kaheteistkümnes mai kaks tuhat neliteist"},
        {"2031-03-09", 10, "üheksas märts kaks tuhat kolmkümmend üks"},
        {"10:30-12", 5, "kümme kolmkümmend"},
        {"18:00", 5, "kaheksateist"},
        {"1.2.3.4.5", -1, ""},
        {"99:99", -1, ""},
        {"5,5", -1, ""},
    };
    for (const Case& c : cases) {
        Readers r(c.text);
        // For a refused text the next check compares two empty strings, so what the reader may
        // have left in cx.words is not looked at.
        EXPECT_EQ(r.used(r.dates.read(r.begin())), c.used) << c.text;
        // The reader gives its words; the caller writes them.
        EXPECT_EQ(c.used < 0 ? std::string() : r.cx.words, L9(c.read)) << c.text;
    }
}

TEST(UnitReader, TheUnitAfterANumberAndItsForms) {
    struct UnitCase {
        const char* text; /* the text after the number */
        const char* unit; /* the written form found, null: none */
        uint64_t n;
        const char* one;   /* the name after n (1: nominative, else partitive) */
        const char* inAll; /* n and the unit in the allative, null: they do not decline */
    };
    const UnitCase cases[] = {
        {" kg", "kg", 5, "kilogrammi", "viiele kilogrammile"},
        {"%-ni", "%", 8, "protsenti", "kaheksale protsendile"},
        {" cm", "cm", 1, "sentimeeter", "ühele sentimeetrile"},
        {" km/h", "km/h", 1, "kilomeeter tunnis", "ühele kilomeetrile tunnis"},
        {" kWh", "kWh", 2, "kilovatt-tundi", "kahele kilovatt-tunnile"},
        {" milj.", "milj", 3, "miljonit", "kolmele miljonile"},
        {" ma", nullptr, 0, nullptr, nullptr},
        {" Kg", nullptr, 0, nullptr, nullptr},
    };
    for (const UnitCase& c : cases) {
        Readers r(c.text);
        const char* u = nullptr;
        size_t len = 0;
        // after sets u and len to the written form it found, without the space before it or an
        // ending behind it: " kg" gives "kg" and "%-ni" gives "%". Letter case counts, so " Kg"
        // finds nothing.
        const NormEntry* unit = r.units.after(r.begin(), u, len);
        if (!c.unit) {
            EXPECT_EQ(unit, nullptr) << c.text;
            continue;
        }
        // An ASSERT, because unit is passed on to name and inCase below.
        ASSERT_NE(unit, nullptr) << c.text;
        EXPECT_EQ(std::string(u, len), c.unit);
        // name writes only the unit, with a space in front so that it can follow a number already
        // in cx.words.
        r.units.name(c.n == 1, unit);
        EXPECT_EQ(r.cx.words, " " + L9(c.one)) << c.text;
        // name and inCase share cx.words, so the name is cleared away before the second check.
        r.cx.words.clear();
        // inCase writes the number along with the unit, both declined. In a unit of two words only
        // the first changes: "ühele kilomeetrile tunnis".
        EXPECT_TRUE(r.units.inCase(c.n, NumberSpeller::All, unit)) << c.text;
        EXPECT_EQ(r.cx.words, L9(c.inAll)) << c.text;
    }
    // Money with cents, and a sign before the amount.
    Readers r("2,50");
    // Two pairs of bounds, each with its end exclusive: bytes 0 to 1 are the whole part "2", bytes
    // 2 to 4 the cents "50", and the comma at 1 lies between them.
    NormContext::Value v{r.begin(), r.begin() + 1, r.begin() + 2, r.begin() + 4};
    size_t len = 0;
    bool more = false;
    // The euro sign in Latin-9. The array also holds a closing NUL, so the end passed below is
    // euro + 1.
    const char euro[] = "\244";
    EXPECT_TRUE(r.units.money(v, Lexicon::builtIn().findUnit(euro, euro + 1, true, more, len)));
    EXPECT_EQ(r.cx.words, "kaks eurot viisk\374mmend senti");
    // A currency sign may stand before its amount; "%" is a unit only after a number, as the table
    // above has it.
    EXPECT_NE(r.units.before("$"), nullptr);
    EXPECT_EQ(r.units.before("%"), nullptr);
}

// Letters that could form a numeral are not enough: "CD" and "MDI" are spelled out, while "X
// kongress" and "XIX sajandil" become ordinals that agree with the noun.
TEST(CharacterReader, CharactersAcronymsAndRomanNumerals) {
    const Case cases[] = {
        {"ETV", 3, "ee tee vee"},
        {"USA-s ja", 5, "uu ess aas"},
        {"X kongress", 1, "kümnes"},
        {"XIX sajandil", 3, "üheksateistkümnendal"},
        {"CD", 2, "tsee dee"},
        {"MDI", 3, "emm dee ii"},
        {"NASA", -1, ""},
        {"KONTROLL", -1, ""},
    };
    for (const Case& c : cases) {
        Readers r(c.text);
        // The caller finds the end of the capitals, but the reader may go past it: for "USA-s ja"
        // q stops at 3 and 5 bytes are used, the case ending included. The string's closing NUL
        // stops the scan.
        const char* q = r.begin();
        while (NormContext::isUpper(static_cast<unsigned char>(*q))) ++q;
        EXPECT_EQ(r.used(r.characters.capitals(r.begin(), q)), c.used) << c.text;
        EXPECT_EQ(r.out, L9(c.read)) << c.text;
    }
    // 0 stands for "not a numeral", so "IIII" and "IC" are refused rather than added up.
    const std::pair<const char*, unsigned> romans[] = {{"XIV", 14}, {"MMXXIV", 2024}, {"IIII", 0}, {"IC", 0}};
    for (const auto& rn : romans)
        EXPECT_EQ(CharacterReader::roman(rn.first, rn.first + std::strlen(rn.first)), rn.second) << rn.first;
    // lone is given the character itself, so the text can be empty. The output also shows that a
    // space is put between the words of successive calls.
    Readers r("");
    r.characters.lone('w');
    r.characters.lone(' ');
    r.characters.lone('7');
    EXPECT_EQ(r.out, L9("kaksisvee tühik seitse"));
}

TEST(AbbreviationReader, AbbreviationsTheirDotsAndNames) {
    const Case cases[] = {
        {"jne. Siis", 3, "ja nii edasi"},  // the dot ends the sentence
        {"u. Siis", 1, "umbes"},           // so does this one's
        {"dr. Tamm", 3, "doktor"},         // but not a title's
        {"u. 5 km", 2, "umbes"},           // nor one before a number
        {"jne. #M#x# Siis", 3, "ja nii edasi"},
        {"jne.", 3, "ja nii edasi"},
        {"jnee", -1, ""},
    };
    for (const Case& c : cases) {
        Readers r(c.text);
        // q stops before the dot, so the count tells whether the reader took it: 1 for "u. Siis",
        // 2 for "u. 5 km".
        const char* q = r.begin();
        while (NormContext::isLetter(static_cast<unsigned char>(*q))) ++q;
        EXPECT_EQ(r.used(r.abbreviations.abbreviation(r.begin(), q)), c.used) << c.text;
        EXPECT_EQ(r.out, L9(c.read)) << c.text;
    }
    // A case ending is taken with or without a sign before it and melts into the spoken form, as
    // "guugel" becomes "guuglist". In "Google-otsing" a whole word follows the hyphen, so only the
    // 6 letters of the name are used.
    const Case names[] = {
        {"Google'ist", 10, "guuglist"},
        {"Facebookis", 10, "feisbukis"},
        {"Spotify-sse", 11, "spotifaisse"},
        {"Google-otsing", 6, "guugel"},
        {"Goggle", -1, ""},
    };
    for (const Case& c : names) {
        Readers r(c.text);
        const char* q = r.begin();
        while (NormContext::isLetter(static_cast<unsigned char>(*q))) ++q;
        EXPECT_EQ(r.used(r.abbreviations.name(r.begin(), q)), c.used) << c.text;
        EXPECT_EQ(r.out, L9(c.read)) << c.text;
    }
}

TEST(AddressReader, WebAndMailAddressesPartByPart) {
    const Case cases[] = {
        {"www.neti.ee.", 11, "vee vee vee punkt neti punkt ee"},
        {"mari@neti.ee", 12, "mari ät neti punkt ee"},
        {"http://a.ee/x?id=7 nüüd", 18,
         "haa tee tee pee koolon kaldkriips kaldkriips a punkt ee kaldkriips iks küsimärk id võrdub seitse"},
        {"a.ee/x?id=7", 6, "a punkt ee kaldkriips iks"},
        {"neti.xyz", -1, ""},
    };
    for (const Case& c : cases) {
        Readers r(c.text);
        EXPECT_EQ(r.used(r.addresses.read(r.begin())), c.used) << c.text;
        EXPECT_EQ(r.out, L9(c.read)) << c.text;
    }
}

TEST(NounCase, TheCaseOfTheNextWord) {
    // c is the case a number before the word has to take, not always the word's own: "tunniga"
    // asks for the genitive. Where shows is false, c and plural are not checked.
    struct NounCaseCase {
        const char* word;
        bool afterCardinal;
        bool shows; /* it shows a case */
        NumberSpeller::Case c;
        bool plural;
    };
    using N = NumberSpeller;
    // Endings alone do not decide: "pudel" and "kongress" end like declined words yet show no
    // case, while "mail" does.
    const NounCaseCase cases[] = {
        {"klassis", false, true, N::Ine, false},  {"kongress", false, false, N::Nom, false},
        {"küsimus", false, false, N::Nom, false}, {"mail", false, true, N::Ade, false},
        {"aastatel", false, true, N::Ade, true},  {"pudel", false, false, N::Nom, false},
        {"liiga", false, false, N::Nom, false},   {"tunniga", true, true, N::Gen, false},
        {"inimest", true, false, N::Nom, false},  {"linnast", true, true, N::Ela, false},
        {"koha", false, true, N::Gen, false},     {"päeva jooksul", true, true, N::Gen, false},
    };
    for (const NounCaseCase& c : cases) {
        Readers r(c.word);
        NumberSpeller::Case k = N::Nom;
        bool plural = false;
        EXPECT_EQ(r.cases.nounCase(r.begin(), c.afterCardinal, false, false, k, plural), c.shows) << c.word;
        if (!c.shows) continue;
        EXPECT_EQ(k, c.c) << c.word;
        EXPECT_EQ(plural, c.plural) << c.word;
    }
    Readers r("kongressil sajandil");
    EXPECT_TRUE(r.cases.takesOrdinalAt(r.begin()));
    // "kongressil" and its space are 11 bytes, so this points at "sajandil".
    EXPECT_TRUE(r.cases.takesOrdinalAt(r.begin() + 11));
    // Has the same ending as the two nouns above but takes no ordinal, so the word itself counts,
    // not just its case.
    Readers other("hommikul");
    EXPECT_FALSE(other.cases.takesOrdinalAt(other.begin()));
}

}  // namespace
