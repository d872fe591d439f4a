// The lexicon: the built-in entries from data/lexicon/, a voice's own
// lexicon.txt adding to and overriding them, the lines it refuses, and the
// files it does not read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "EttsGlobals.h"
#include "Lexicon.h"
#include "Printer.h"
#include "TextNormalizer.h"
#include "Token.h"
#include "frontend_support.h"
#include "ibString.h"
#include "test_support.h"
#include "nivo_tts.h"

namespace {

using frontend_support::L9;

std::string read(const std::string& latin9, const Lexicon* lexicon) {
    TextNormalizer n;
    n.setAnalyser(&Nivo_tts::getAna());
    n.setLexicon(lexicon);
    std::string out;
    n.normalize(latin9.data(), latin9.data() + latin9.size(), true, out);
    return out;
}

std::string tmpDir(const std::string& name) {
    const std::string dir = std::string(ETTS_TEST_TMP) + "/lexicon/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct Reading {
    const char* kind;
    const char* text;
    const char* read;
};

// One entry of every kind, read with the built-in lexicon.
const Reading BUILT_IN[] = {
    {"abbrev", "jne", "ja nii edasi"},
    {"unit", "5 kg", "viis kilogrammi"},
    {"unit alone", "tk", "tükk"},
    {"currency", "$5", "viis dollarit"},
    {"symbol", "a & b", "a ja b"},
    {"word", "NASA", "NASA"},
    {"acronym", "CD", "tsee dee"},
    {"noun", "X kongress", "kümnes kongress"},
    {"name", "Google", "guugel"},
    {"name ending", "Google'ist ja Facebookis", "guuglist ja feisbukis"},
    {"name ending", "WhatsAppi ja Spotify-s, Bluetooth", "vatsäpi ja spotifais, bluutuut"},
    {"name any case", "google ja YOUTUBE", "guugel ja juutuub"},
};

TEST(Lexicon, EveryKindIsReadFromTheBuiltInTable) {
    const Lexicon& lex = Lexicon::builtIn();
    EXPECT_GT(lex.size(), 150u);
    for (const Reading& r : BUILT_IN) EXPECT_EQ(read(L9(r.text), &lex), L9(r.read)) << r.kind << ": " << r.text;
}

// The build's generator and the library read one format: every built-in
// file read as a lexicon.txt skips no line and changes no entry's count.
TEST(Lexicon, TheBuiltInFilesReadAsALexiconFile) {
    Lexicon lex;
    const size_t before = lex.size();
    size_t files = 0;
    for (const auto& f : std::filesystem::directory_iterator(std::string(ETTS_SOURCE_DIR) + "/data/lexicon")) {
        std::ifstream in(f.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        testing::internal::CaptureStderr();
        EXPECT_EQ(lex.addText(text, f.path().string()), 0u) << f.path();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << f.path();
        ++files;
    }
    EXPECT_GE(files, 6u);
    EXPECT_EQ(lex.size(), before);
}

TEST(Lexicon, LinesAddAndOverride) {
    Lexicon lex;
    const size_t before = lex.size();
    testing::internal::CaptureStderr();
    const std::string text =
        "# a voice's own entries\n"
        "\n"
        "jne\tja nõnda edasi\tabbrev\n"               // overrides a built-in reading
        "kl\tklaver\tabbrev\ttitle\n"                 // the same, with its flag
        "pk\tpostkast\tabbrev\n"                      // a new abbreviation
        "kn\tknuut\tunit\tmany=knuuti\tgen=knuudi\n"  // a new unit
        "ELVL\t-\tword\n"                             // a new word of capitals said as a word
        "NATO\t-\tacronym\n"                          // a built-in word, now spelled
        "Signal\tsignal\tname\tgen=signali\n"         // a new name
        "Google\tgugl\tname\n"                        // a built-in name without its genitive
        "#\tnumbrimärk\tsymbol\n";                    // a new symbol, "#" first in its line
    EXPECT_EQ(lex.addText(text, "lexicon.txt"), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(lex.size(), before + 5);
    const Reading cases[] = {
        {"override", "jne", "ja nõnda edasi"},
        {"flag", "kl. Tamm", "klaver Tamm"},
        {"new", "pk 5", "postkast viis"},
        {"unit", "3 kn ja 1 kn", "kolm knuuti ja üks knuut"},
        {"word", "ELVL", "ELVL"},
        {"acronym", "NATO", "enn aa tee oo"},
        {"name", "Signalis", "signalis"},
        {"name", "Google'ist", "guglist"},
        {"built-in stays", "5 kg", "viis kilogrammi"},
    };
    for (const Reading& r : cases) EXPECT_EQ(read(L9(r.text), &lex), L9(r.read)) << r.kind << ": " << r.text;
    // The built-in lexicon itself is untouched, and reset brings a loaded one back to it.
    EXPECT_EQ(read("jne", &Lexicon::builtIn()), L9("ja nii edasi"));
    lex.reset();
    EXPECT_EQ(lex.size(), before);
    EXPECT_EQ(read("jne", &lex), L9("ja nii edasi"));
}

// A line that breaks the format is named by its number and skipped; the
// lines around it are read.
TEST(Lexicon, AMalformedLineIsNamedAndSkipped) {
    struct Bad {
        const char* line;
        const char* why;
    };
    const Bad bad[] = {
        {"jne ja nii edasi abbrev", "fewer than three fields (written form, reading, kind)"},
        {"jne\tja nii edasi", "fewer than three fields (written form, reading, kind)"},
        {"\tja nii edasi\tabbrev", "an empty field or a written form with a space"},
        {"a b\tab\tabbrev", "an empty field or a written form with a space"},
        {"jne\tja nii edasi\tlühend", "an unknown kind"},
        {"jne\tja nii edasi\tabbrev\tordinal", "an option that does not go with its kind"},
        {"kn\tknuut\tunit\tmany=", "an option that does not go with its kind"},
        {"kn\tknuut\tunit\tmany=knuuti", "a unit without many= and gen="},
        {"ab\tkaks\tsymbol", "a symbol of more than one character"},
        {"Łódź\tvuutš\tname", "a character outside ISO-8859-15"},
    };
    for (const Bad& b : bad) {
        Lexicon lex;
        const std::string text =
            std::string("pk\tpostkast\tabbrev\n# comment\n") + b.line + "\nkn\tknuut\tunit\tmany=knuuti\tgen=knuudi\n";
        testing::internal::CaptureStderr();
        EXPECT_EQ(lex.addText(text, "dir/lexicon.txt"), 1u) << b.line;
        const std::string err = test_support::logged(testing::internal::GetCapturedStderr());
        EXPECT_EQ(err, std::string("Warning: dir/lexicon.txt line 3: ") + b.why + "; the line is skipped\n") << b.line;
        EXPECT_EQ(read("pk 1 kn", &lex), L9("postkast üks knuut")) << b.line;
    }
}

// Any bytes are a lexicon file: every line is added or skipped, nothing
// breaks, and what was added is read like any entry.
TEST(Lexicon, RandomBytesAreAddedOrSkipped) {
    uint32_t seed = 4242;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    const char* const pieces[] = {"\t", "\n", "#", "=", "abbrev", "unit", "name", "noun", "word", "acronym", "symbol",
                                  "many=", "gen=x", "title", "alone", "ordinal", "jne", "kg", "\xc3\xa4", "\xff",
                                  "\r", " ", "A", "-", "x"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const size_t n = 1 + next() % 60;
        for (size_t i = 0; i < n; ++i)
            text += next() % 10 == 0 ? std::string(1, static_cast<char>(next() % 256))
                                      : pieces[next() % (sizeof pieces / sizeof *pieces)];
        Lexicon lex;
        testing::internal::CaptureStderr();
        const size_t skipped = lex.addText(text, "lexicon.txt");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), static_cast<long>(skipped)) << "round " << round;
        // The text is read with it all the same.
        const std::string out = read(L9("5 kg jne x Ab A"), &lex);
        EXPECT_FALSE(out.empty()) << "round " << round;
    }
}

TEST(Lexicon, OnlyARegularFileOfBoundedSizeIsRead) {
    const std::string dir = tmpDir("files");
    Lexicon lex;
    const size_t before = lex.size();
    // No file: nothing to say, the built-in entries.
    EXPECT_TRUE(lex.load(dir + "/lexicon.txt"));
    EXPECT_EQ(lex.size(), before);
    // A FIFO would block the load: refused at once, whoever writes to it.
    const std::string fifo = dir + "/fifo.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir + "/directory.txt");
    test_support::writeFile(dir + "/big.txt", std::string(Lexicon::MAX_FILE + 1, '#'));
    for (const std::string name : {"fifo.txt", "directory.txt", "big.txt"}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(lex.load(dir + "/" + name)) << name;
        const std::string err = test_support::logged(testing::internal::GetCapturedStderr());
        EXPECT_NE(err.find("the built-in lexicon is used"), std::string::npos) << name << ": " << err;
        EXPECT_EQ(lex.size(), before) << name;
    }
}

// The tokens of a request through the facade.
class TokenRecorder : public Printer {
public:
    void doToken(Token* t) override {
        if (!t->getPrintable()) return;
        if (!text.empty()) text += ' ';
        text += t->toString();
    }
    std::string text;
};

std::string tokensOf(const std::string& latin9) {
    TokenRecorder tokens;
    ibString input;
    input.setTextAND(latin9.c_str());
    testing::internal::CaptureStdout();
    etts.setDebugFiles(false);
    etts.setDebugSpeech(false);
    etts.synteesi(input, {&tokens});
    etts.setDebugFiles(true);
    etts.setDebugSpeech(true);
    testing::internal::GetCapturedStdout();
    return tokens.text;
}

// A voice's data directory overrides a built-in reading with its lexicon.txt;
// a malformed line there is named with its number when the data loads.
TEST(Lexicon, ADataDirectoryOverridesABuiltInReading) {
    const std::string dir = tmpDir("data");
    for (const char* f : {"vork.htsvoice", "stems.gzxt", "format.gzxt"})
        std::filesystem::copy_file(std::string(ETTS_DEMO_DATA) + "/" + f, dir + "/" + f);
    test_support::writeFile(dir + "/lexicon.txt", "# our own\nGoogle\tgoogle\tname\tgen=google\nbad line\n");
    std::string reason;
    testing::internal::CaptureStderr();
    ASSERT_EQ(etts.open(dir.c_str(), reason), Nivo_tts::Status::done) << reason;
    const std::string err = test_support::logged(testing::internal::GetCapturedStderr());
    EXPECT_EQ(err, "Warning: " + dir +
                       "/lexicon.txt line 3: fewer than three fields (written form, reading, kind); the line is "
                       "skipped\n");
    EXPECT_EQ(tokensOf("Google'ist 5 kg"), "googlest viis kilogrammi");
    // Another data directory without one: the built-in reading again.
    testing::internal::CaptureStderr();
    ASSERT_EQ(etts.open(ETTS_DEMO_DATA, reason), Nivo_tts::Status::done) << reason;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(tokensOf("Google'ist"), "guuglist");
}

}  // namespace
