/*
 * Puts texts through PunctuationReader, which writes a mark's spoken name before the mark itself
 * when the mark is in the chosen set, and passes other text unchanged. One table of texts serves
 * both the reading in one go and the reading in blocks, so a case added there is also tried at
 * each block size. The reading in one go, readWhole, is then the measure for the blocks and for
 * ibPunctuation, which offers the same reading as a buffer source. Texts are written here in UTF-8
 * but read as Latin-9, so input and expectation both pass through L9.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PunctuationReader.h"
#include "UnicodeNames.h"
#include "frontend_support.h"
#include "ibPunctuation.h"
#include "ibString.h"

using frontend_support::L9;
using Level = PunctuationReader::Level;

namespace {

// read and finish append to the same string. finish has to come last: the reader may still hold
// back dots that could become a run of three, and they would otherwise be lost at the end of the
// text.
std::string readWhole(const std::string& latin9, PunctuationReader::Marks marks) {
    PunctuationReader reader(marks);
    std::string out;
    reader.read(latin9.data(), latin9.data() + latin9.size(), out);
    reader.finish(out);
    return out;
}

// The same text handed over in blocks of size bytes, each block's reading
// into a string of its own, as a source delivers them.
std::string readInBlocks(const std::string& latin9, PunctuationReader::Marks marks, size_t size) {
    // One reader lives across all the blocks, because a run of dots or a "#M#" mark may be cut by
    // a border. A new reader for each block would name "..." in blocks of one as three separate
    // dots.
    PunctuationReader reader(marks);
    std::string all;
    for (size_t at = 0; at < latin9.size(); at += size) {
        // The last block takes what is left: 13 bytes in blocks of 5 are handed over as 5, 5 and
        // 3.
        const size_t n = std::min(size, latin9.size() - at);
        std::string out;
        reader.read(latin9.data() + at, latin9.data() + at + n, out);
        all += out;
    }
    std::string out;
    reader.finish(out);
    return all + out;
}

struct ReadCase {
    Level level;
    const char* text; /* UTF-8 */
    const char* read; /* UTF-8 */
};

// A name is set off by a space from text before it, but a space already there is not doubled:
// "a*b" gives "a tärn*b", while "Vaata (lk" gives "Vaata algussulg(lk". A "#M#" mark with an empty
// name or one of 26 characters does not pass whole, so its "#" signs are named like any other.
const ReadCase CASES[] = {
    // The name before the mark, the mark kept for the sentence's shape.
    {Level::all, "Tere, maailm!", "Tere koma, maailm hüüumärk!"},
    {Level::all, "Kas tuled? Jah.", "Kas tuled küsimärk? Jah punkt."},
    {Level::all, "Tere. Jah. Ei!", "Tere punkt. Jah punkt. Ei hüüumärk!"},
    {Level::most, "Tere, maailm!", "Tere, maailm!"},
    {Level::most, "Vaata (lk 5): see; too", "Vaata algussulg(lk 5 lõpusulg) koolon: see semikoolon; too"},
    {Level::most, "\"Jah\" - ütles ta", "jutumärk\"Jah jutumärk\" sidekriips- ütles ta"},
    {Level::some, "Vaata (lk 5): a*b #1 ~x", "Vaata (lk 5): a tärn*b trellimärk#1 tilde~x"},
    {Level::some, "a\\b_c|d^e<f>g", "a längkriips\\b alakriips_c vertikaaljoon|d tsirkumfleks^e väiksem kui<f suurem kui>g"},
    {Level::none, "Tere, (maailm)*!", "Tere, (maailm)*!"},
    // Latin-9 symbols; a digit in a name is said as its word.
    {Level::some, "10¢ ± 2", "10 sent¢ pluss-miinus± 2"},
    {Level::some, "x² ja x³", "x astmel kaks² ja x astmel kolm³"},
    {Level::most, "«Jah» ¿Qué?", "vasak nurkjutumärk«Jah parem nurkjutumärk» pöördküsimärk¿Qué?"},
    // Three dots or more are one mark.
    {Level::all, "Oota... nüüd.", "Oota mõttepunktid... nüüd punkt."},
    {Level::all, "Oota.. nüüd", "Oota punkt punkt.. nüüd"},
    {Level::all, "Oota.... nüüd.", "Oota mõttepunktid.... nüüd punkt."},
    {Level::all, "a...#M#x#. b", "a mõttepunktid...#M#x# punkt. b"},
    // A mark that names a sentence passes whole, whatever it holds.
    {Level::all, "#M#s1# Tere.", "#M#s1# Tere punkt."},
    {Level::all, "#M#a,b.c# x", "#M#a,b.c# x"},
    {Level::some, "#M## #x", "trellimärk#M trellimärk# trellimärk# trellimärk#x"},
    {Level::some, "#M#12345678901234567890123456# x",
     "trellimärk#M trellimärk#12345678901234567890123456 trellimärk# x"},
};

}  // namespace

TEST(PunctuationReader, EachLevelReadsItsMarksByName) {
    for (const ReadCase& c : CASES) {
        const PunctuationReader::Marks marks = PunctuationReader::marksOf(c.level);
        EXPECT_EQ(readWhole(L9(c.text), marks), L9(c.read)) << c.text;
    }
}

// Size 1 puts a border between every two bytes, and the last size hands over the whole text at
// once, so each dot run and sentence mark is cut at each possible place.
TEST(PunctuationReader, BlocksOfEverySizeReadAsTheWhole) {
    for (const ReadCase& c : CASES) {
        const std::string text = L9(c.text);
        const PunctuationReader::Marks marks = PunctuationReader::marksOf(c.level);
        const std::string whole = readWhole(text, marks);
        for (size_t size = 1; size <= text.size(); ++size)
            EXPECT_EQ(readInBlocks(text, marks, size), whole) << c.text << " in blocks of " << size;
    }
}

TEST(PunctuationReader, ALongRunOfDotsIsNamedOnceAndNotKeptBack) {
    const std::string dots(200000, '.');
    PunctuationReader reader(PunctuationReader::marksOf(Level::all));
    std::string out;
    size_t most = 0;
    for (size_t at = 0; at < dots.size(); at += 1000) {
        reader.read(dots.data() + at, dots.data() + at + 1000, out);
        // The bytes still held back: those given so far less the dots written, which are the
        // output without its single name. With 1000 dots given and 1010 bytes out, the 12-byte
        // name leaves 998 dots, so 2 wait.
        most = std::max(most, at + 1000 - (out.size() - std::string("m\365ttepunktid").size()));
    }
    reader.finish(out);
    EXPECT_EQ(out, "m\365ttepunktid" + dots);
    EXPECT_LE(most, 2u);   // of what was given, at most two dots wait
}

// Marks is a bit set, so "a & b equals a" says that b holds every mark of a; the unequal checks
// make each step a real growth.
TEST(PunctuationReader, LevelsGrowAndEveryMarkHasAName) {
    const PunctuationReader::Marks none = PunctuationReader::marksOf(Level::none);
    const PunctuationReader::Marks some = PunctuationReader::marksOf(Level::some);
    const PunctuationReader::Marks most = PunctuationReader::marksOf(Level::most);
    const PunctuationReader::Marks all = PunctuationReader::marksOf(Level::all);
    EXPECT_EQ(none, 0u);
    EXPECT_NE(some, 0u);
    EXPECT_EQ(some & most, some);
    EXPECT_EQ(most & all, most);
    EXPECT_NE(some, most);
    EXPECT_NE(most, all);
    int readable = 0;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int c = 0; c < 256; ++c) {
        if (!PunctuationReader::readable(static_cast<unsigned char>(c))) continue;
        ++readable;
        const char byte = static_cast<char>(c);
        EXPECT_EQ(PunctuationReader::marksOf(&byte, &byte + 1) & ~all, 0u) << c;
        const std::string read = readWhole(std::string(1, byte), all);
        // The mark itself is one byte of the reading, so more than 2 bytes means a name of at
        // least two.
        EXPECT_GT(read.size(), 2u) << "the mark " << c << " has no name";
    }
    EXPECT_GT(readable, 40);
    // No letter, digit or space is a mark.
    for (const char* text : {"a", "Z", "0", " ", "\xf5", "\xa6"}) EXPECT_FALSE(PunctuationReader::readable(*text));
}

TEST(PunctuationReader, MarksGivenAsCharactersAreExactlyThose) {
    const std::string chosen = "()";
    // Starts at a value the call should not give, so that the 0 below shows marksOf wrote the
    // count.
    size_t others = 99;
    const PunctuationReader::Marks marks = PunctuationReader::marksOf(chosen.data(), chosen.data() + 2, &others);
    EXPECT_EQ(others, 0u);
    EXPECT_EQ(readWhole("Jah (vist), ei.", marks), L9("Jah algussulg(vist lõpusulg), ei."));
    const std::string mixed = "a,1 ";
    PunctuationReader::marksOf(mixed.data(), mixed.data() + mixed.size(), &others);
    // Of "a,1 " only the comma is a mark; the letter, the digit and the space are the three
    // others.
    EXPECT_EQ(others, 3u);
}

// Case does not matter, but the whole name must match: "alle" is not taken for "all". For an
// unknown name only the refusal is checked, not what is left in level.
TEST(PunctuationReader, LevelsByName) {
    const struct {
        const char* name;
        bool known;
        Level level;
    } names[] = {{"none", true, Level::none}, {"some", true, Level::some}, {"MOST", true, Level::most},
                 {"All", true, Level::all},   {"", false, Level::none},    {"alle", false, Level::none}};
    for (const auto& n : names) {
        Level level = Level::none;
        EXPECT_EQ(PunctuationReader::levelOf(n.name, level), n.known) << n.name;
        if (n.known) {
            EXPECT_EQ(level, n.level) << n.name;
        }
    }
}

TEST(ibPunctuation, HandsTheScannerTheReadingInAnyRoom) {
    const std::string text = L9("Tere, maailm! #M#s2# Oota... (jah)");
    const PunctuationReader::Marks all = PunctuationReader::marksOf(Level::all);
    const std::string expected = readWhole(text, all);
    // Rooms smaller than a name force it out over several calls: with room for 1 byte, "koma"
    // takes four.
    for (int ruum : {1, 2, 7, 4096}) {
        ibString inner;
        inner.setText(text);
        ibPunctuation source(inner, all);
        EXPECT_GE(source.getBufferSize(), InBuffer::BUFSIZE);
        std::string got;
        char* buff = source.getBuffer();
        for (int n; (n = source.readBuffer(buff, ruum)) > 0;) got.append(buff, static_cast<size_t>(n));
        EXPECT_EQ(got, expected) << ruum;
    }
}
