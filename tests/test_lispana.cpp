/*
 * Writes small gzip-compressed dictionaries to disk, loads them into a LispAna and checks how it
 * reads words, parses dictionary lines and splits compounds. Single words go through analyse, and
 * the chosen record is compared field by field. Compounds go through splitOf for the expected
 * parts and through expectSameAsReference, which runs a reference splitter on the same word and
 * compares the results. ProbeAna walks the stored entries where an analysis would not show them,
 * such as duplicates and their order. Dictionary files stay on disk under a directory per name, so
 * two data sets in use at once need different names.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "LispAna.h"
#include "test_support.h"

namespace {

using test_support::gzipBytes;
using test_support::referenceSplit;
using test_support::writeFile;

// A data directory holding the two dictionaries; returned without a trailing "/".
std::string dataDir(const std::string& name, const std::string& stems, const std::string& forms) {
    // The directory may be left from an earlier run; create_directories accepts that, and both
    // files are written anew.
    std::string dir = std::string(ETTS_TEST_TMP) + "/lispana/" + name;
    std::filesystem::create_directories(dir);
    writeFile(dir + "/stems.gzxt", gzipBytes(stems));
    writeFile(dir + "/format.gzxt", gzipBytes(forms));
    return dir;
}

// The end of the line that names a missing dictionary.
const std::string NOT_OPENED = " does not exist; the analyser is left empty\n";

// The zero ending for every typed stem of any part of speech.
const char* const FORM_ANY = "\t0\tabcdefghijklmnopqrstuvwxyz\t\n";

// Sees the stored tables, for what analysis cannot show.
class ProbeAna : public LispAna {
public:
    using LispAna::stemCount;
    /* the entries of key, latest line first */
    std::vector<stem_data> stemsOf(const std::string& key) const {
        // find gives the latest entry stored under the key, and earlier steps back to the one
        // before it until noEntry. An unknown key yields an empty vector.
        std::vector<stem_data> out;
        for (DictTable::Entry e = stems.find(key.data(), key.size()); e != DictTable::noEntry; e = stems.earlier(e))
            out.push_back(stemRecord(e));
        return out;
    }
    std::vector<formative_condition> formsOf(const std::string& key) const {
        std::vector<formative_condition> out;
        for (DictTable::Entry e = formatives.find(key.data(), key.size()); e != DictTable::noEntry;
             e = formatives.earlier(e))
            out.push_back(formativeRecord(e));
        return out;
    }
    // Declaring this overload hides the base class's stemCount() without arguments, which is why
    // the using declaration at the top of the class is needed.
    size_t stemCount(const std::string& key) const { return stemsOf(key).size(); }
    size_t formCount(const std::string& key) const { return formsOf(key).size(); }
};

stemData analyse(LispAna& ana, const std::string& word) {
    return ana.analysis(word.data(), word.size());
}

// The parts joined with "|", or "-" when the word cannot be split.
std::string splitOf(LispAna& ana, const std::string& word) {
    dequeStemDataPair words;
    // A word that analyses whole gives one part and no "|", so "-" stays distinct from it.
    if (!ana.CWanalysisR(words, word.data(), word.size())) return "-";
    std::string joined;
    for (const stemDataPair& p : words) joined += (joined.empty() ? "" : "|") + p.first;
    return joined;
}

// Compares every field of the stem record that rec fills in, so a new field there belongs here
// too.
bool sameRecord(const stem_data& a, const stem_data& b) {
    return a.pos == b.pos && a.type == b.type && a.q3 == b.q3 && a.palatalized == b.palatalized && a.stress == b.stress;
}

// Runs both algorithms on word, after one sentinel part already in the container.
void expectSameAsReference(LispAna& ana, const std::string& word) {
    SCOPED_TRACE("word \"" + word + "\"");
    // The sentinel shows that a split appends to the container and that a failed one leaves
    // earlier parts alone; both algorithms start from the same content.
    stem_data sentinel;
    sentinel.q3 = "sentinel";
    dequeStemDataPair got{{"before", sentinel}};
    dequeStemDataPair want{{"before", sentinel}};
    const bool gotOk = ana.CWanalysisR(got, word.data(), word.size());
    const bool wantOk = referenceSplit(ana, want, word.data(), word.size());
    ASSERT_EQ(gotOk, wantOk);
    // A fatal assertion returns from this helper only, so the loop below never indexes containers
    // of different size, but the calling test goes on. Callers that loop over many words have to
    // look at HasFailure themselves.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].first);
        EXPECT_TRUE(sameRecord(got[i].second, want[i].second)) << "part " << i;
    }
}

// The part of a record that the choice between readings is checked by; the tests of line parsing
// compare whole records instead.
struct Expect {
    char pos;
    char type;
    const char* q3;
};

}  // namespace

// ---------------------------------------------------------------- analysis

struct AnalysisCase {
    // Also names the dictionary directory, so it must be unique and usable as a path.
    const char* name;
    const char* stems;
    const char* forms;  // FORM_ANY when null
    const char* word;
    Expect want;  // pos 'x', type 0, q3 "" for no analysis
};

// A reading is a stem plus a formative that makes up the rest of the word, where part of speech,
// type and condition must fit. The smaller pos wins, then the smaller type, then the longer stem,
// then the later line. For "kalad" the stems "kalad" and "kala" + "d" compete: with pos 'S'
// against 'A' the shorter one wins, with equal pos and type the longer one does.
TEST(LispAnaAnalysis, ChoosesTheBestReading) {
    // Bytes compare as signed: 0xc4 is -60 and beats 'S' (83). The search starts from pos 'x'
    // (120) and type 0, so a stem with pos 'y' (121) cannot replace the start value, while pos 'x'
    // with type 0xe9 (-23) can. Its record is taken, yet its pos still reads as "no analysis".
    const AnalysisCase cases[] = {
        {"smaller_pos_wins", "kala\tS\ta\tL1\nkala\tA\tz\tL2\n", nullptr, "kala", {'A', 'z', "L2"}},
        {"smaller_pos_wins_from_earlier_line", "kala\tA\tz\tL1\nkala\tS\ta\tL2\n", nullptr, "kala", {'A', 'z', "L1"}},
        {"equal_pos_smaller_type",
         "kala\tS\tc\tL1\nkala\tS\ta\tL2\nkala\tS\tb\tL3\n",
         nullptr,
         "kala",
         {'S', 'a', "L2"}},
        {"equal_pair_latest_line",
         "kala\tS\ta\tL1\nkala\tS\ta\tL2\nkala\tS\ta\tL3\n",
         nullptr,
         "kala",
         {'S', 'a', "L3"}},
        {"equal_pair_latest_line_across_keys",
         "kala\tS\ta\tL1\nmuu\tS\ta\tM\nkala\tS\ta\tL2\nmaja\tS\ta\tN\n",
         nullptr,
         "kala",
         {'S', 'a', "L2"}},
        {"shorter_stem_smaller_pos_wins",
         "kalad\tS\ta\tLONG\nkala\tA\ta\tSHORT\n",
         "\t0\ta\t\nd\t0\ta\t\n",
         "kalad",
         {'A', 'a', "SHORT"}},
        {"longer_stem_wins_a_tie",
         "kala\tS\ta\tSHORT\nkalad\tS\ta\tLONG\n",
         "\t0\ta\t\nd\t0\ta\t\n",
         "kalad",
         {'S', 'a', "LONG"}},
        {"longer_stem_larger_type_loses",
         "kalad\tS\tb\tLONG\nkala\tS\ta\tSHORT\n",
         "\t0\tab\t\nd\t0\tab\t\n",
         "kalad",
         {'S', 'a', "SHORT"}},
        {"pos_bytes_above_7f_are_negative",
         "kala\tS\ta\tL1\nkala\t\xc4\tz\tL2\n",
         nullptr,
         "kala",
         {'\xc4', 'z', "L2"}},
        {"pos_above_x_never_chosen", "kala\ty\ta\tL1\n", nullptr, "kala", {'x', 0, ""}},
        {"pos_x_reads_as_unanalysed", "kala\tx\t\xe9\tL1\n", "\t0\t\xe9\t\n", "kala", {'x', '\xe9', "L1"}},
        {"stem_without_fitting_zero_ending", "kala\tS\ta\tK\n", "d\t0\ta\t\n", "kala", {'x', 0, ""}},
        {"type_must_be_in_types", "kala\tS\ta\tK\n", "\t0\tbc\t\n", "kala", {'x', 0, ""}},
        {"type_in_types", "kala\tS\tc\tK\n", "\t0\tbc\t\n", "kala", {'S', 'c', "K"}},
        {"empty_type_fits_all_types", "kala\tS\t\tK\n", "\t0\tbc\t\n", "kala", {'S', 0, "K"}},
        {"formative_pos_must_match", "kala\tS\ta\tL1\nkala\tV\ta\tL2\n", "\tV\ta\t\n", "kala", {'V', 'a', "L2"}},
        {"formative_is_the_rest", "kala\tS\ta\tK\n", "le\t0\ta\t\n", "kalale", {'S', 'a', "K"}},
        {"rest_must_be_a_formative", "kala\tS\ta\tK\n", "le\t0\ta\t\n", "kalal", {'x', 0, ""}},
        {"condition_tests_the_stem_not_the_word", "kala\tS\ta\tK\n", "le\t0\ta\t-le\n", "kalale", {'S', 'a', "K"}},
        {"condition_rejects", "kala\tS\ta\tK\n", "le\t0\ta\t-la\n", "kalale", {'x', 0, ""}},
        {"one_byte_text_never_analysed", "k\tS\ta\tK\n", nullptr, "k", {'x', 0, ""}},
        {"one_byte_stems_never_used", "k\tS\ta\tK\n", "a\t0\ta\t\n", "ka", {'x', 0, ""}},
        {"two_byte_stem", "ka\tS\ta\tK\n", nullptr, "ka", {'S', 'a', "K"}},
        {"case_is_not_folded", "Kala\tS\ta\tK\n", nullptr, "kala", {'x', 0, ""}},
    };
    for (const AnalysisCase& c : cases) {
        SCOPED_TRACE(c.name);
        LispAna ana;
        ana.load(dataDir(c.name, c.stems, c.forms ? c.forms : FORM_ANY));
        // A fresh analyser and directory per case, so no entry of one case can supply a reading
        // for another.
        const stemData got = analyse(ana, c.word);
        EXPECT_EQ(got.pos, c.want.pos);
        EXPECT_EQ(got.type, c.want.type);
        EXPECT_EQ(got.q3, c.want.q3);
    }
}

TEST(LispAnaAnalysis, EmptyAndShortTextAndPrefixesOnly) {
    LispAna ana;
    ana.load(dataDir("short", "ka\tS\ta\tK\n", FORM_ANY));
    // Longer than any length passed below, so reading past the given length would meet the X bytes
    // and miss the stem "ka".
    const char text[] = "kaXXXX";
    EXPECT_EQ(ana.analysis(text, 0).pos, 'x');
    EXPECT_EQ(ana.analysis(text, 1).pos, 'x');
    EXPECT_EQ(ana.analysis(text, 2).pos, 'S');  // reads only the bytes it is given
    // The length has to be looked at before the pointer, as there is nothing to read here.
    EXPECT_EQ(ana.analysis(nullptr, 0).pos, 'x');
}

TEST(LispAnaAnalysis, ConditionForms) {
    struct Case {
        const char* stem;
        const char* condition;
        bool fits;
    };
    // The first byte of a condition selects the test. '-' rejects stems that end in the remaining
    // bytes; A, C, E and W test the stem's last byte; any other byte is skipped and the stem must
    // end in what follows it. So "xla" accepts "kala" and "-la" rejects it. Every stem ends in
    // nothing, which is why "-" alone rejects "kala" and "a" alone accepts "kass".
    const Case cases[] = {
        {"kala", "", true},      {"kala", "-la", false}, {"kass", "-la", true},
        {"a", "-la", true},  // shorter than the rest
        {"kala", "-", false},    {"kala", "A", true},    {"kory", "A", false},
        {"kal\xe4", "A", false}, {"kala", "Ass", true},  // further bytes of a class test are ignored
        {"kass", "C", true},     {"kala", "C", false},   {"kay", "C", false},
        {"ka\xa8", "C", true},   {"ka\xb8", "C", true},  {"kaw", "C", true},
        {"kax", "C", true},      {"kanu", "E", true},    {"kani", "E", false},
        {"kano", "E", false},    {"kory", "W", true},    {"kala", "W", true},
        {"kal\xf5", "W", true},  {"kal\xe4", "W", true}, {"kal\xf6", "W", true},
        {"kal\xfc", "W", true},  {"kals", "W", false},   {"kalY", "W", false},
        {"kala", "xla", true},   {"kass", "xla", false}, {"la", "xkala", false},
        {"kala", "cla", true},   {"kala", "Cla", false},  // class letters are upper case only
        {"kass", "a", true},                              // literal with nothing after the first byte
        {"kala", "-lx", true},
    };
    LispAna ana;
    for (const Case& c : cases) {
        EXPECT_EQ(ana.conditionFits(c.stem, std::strlen(c.stem), c.condition), c.fits)
            << "stem \"" << c.stem << "\" condition \"" << c.condition << "\"";
    }
    // Only the first len bytes are the stem.
    EXPECT_TRUE(ana.conditionFits("kalade", 4, "-de"));
    EXPECT_TRUE(ana.conditionFits("kalade", 4, "A"));
    // An empty stem has no last byte, so a class test fails rather than reading the byte in front
    // of the text.
    EXPECT_FALSE(ana.conditionFits("kalade", 0, "A"));
}

TEST(LispAnaAnalysis, TypePosAndOrderingTests) {
    LispAna ana;
    struct TypeCase {
        char type;
        const char* types;
        bool fits;
    };
    // A stem of type 0, which is what an empty type field loads as, fits every list, even the
    // empty one. A typed stem needs its own byte in the list, so an empty list accepts no typed
    // stem.
    const TypeCase typeCases[] = {{'a', "abc", true}, {'c', "abc", true}, {'d', "abc", false},    {0, "abc", true},
                                  {0, "", true},      {'a', "", false},   {'\xe9', "x\xe9", true}};
    for (const TypeCase& c : typeCases) {
        char t = c.type;
        EXPECT_EQ(ana.typeFits(t, c.types), c.fits) << int(c.type) << " in \"" << c.types << "\"";
    }
    struct PosCase {
        char stem;
        char form;
        bool fits;
    };
    // Only the formative's '0' is the wildcard. A zero byte there is an ordinary value and does
    // not match 'S'.
    const PosCase posCases[] = {{'S', '0', true}, {'S', 'S', true}, {'S', 'A', false},
                                {'0', '0', true}, {0, '0', true},   {'S', 0, false}};
    for (const PosCase& c : posCases) {
        char s = c.stem, f = c.form;
        EXPECT_EQ(ana.posFits(s, f), c.fits) << c.stem << " / " << c.form;
    }
    struct OrderCase {
        char oldPos, oldType, candPos, candType;
        bool better;
    };
    // True only when the candidate is strictly better, so of two equal records the one met first
    // stays. Entries of a key are visited latest line first, which is how the latest line wins a
    // tie. Type decides only when pos is equal: 'A','z' beats 'S','a'.
    const OrderCase orderCases[] = {
        {'x', 0, 'S', 'a', true},      {'S', 'a', 'S', 'a', false},   {'S', 'b', 'S', 'a', true},
        {'S', 'a', 'A', 'z', true},    {'A', 'a', 'S', 'a', false},   {'x', 0, 'y', 'a', false},
        {'A', 'a', '\xc4', 'z', true}, {'S', 'a', 'S', '\xe9', true}, {'x', 0, 'x', '\xe9', true},
        {'x', 0, 'x', 0, false},
    };
    for (const OrderCase& c : orderCases) {
        stem_data o, n;
        o.pos = c.oldPos;
        o.type = c.oldType;
        n.pos = c.candPos;
        n.type = c.candType;
        EXPECT_EQ(ana.testStemData(o, n), c.better)
            << int(c.oldPos) << "," << int(c.oldType) << " vs " << int(c.candPos) << "," << int(c.candType);
    }
}

// ---------------------------------------------------------------- loading

struct LoadCase {
    const char* name;
    const char* stems;
    const char* word;
    stem_data want;
};

// The strings end at their first zero byte, so a field holding one could not be expressed here.
stem_data rec(char pos, char type, const char* q3, const char* pal, const char* stress) {
    stem_data s;
    s.pos = pos;
    s.type = type;
    s.q3 = q3;
    s.palatalized = pal;
    s.stress = stress;
    return s;
}

TEST(LispAnaLoading, StemLineFields) {
    // Fields are key, pos, type, q3, palatalized and stress. A missing field repeats the last one
    // present: "kala\tS\ta" gives "a" for the last three, and "kala" alone gives pos and type 'k',
    // the key's first byte. A field that is present but empty stays empty, as after a trailing
    // tab. Pos and type keep just their first byte, stress takes the rest of the line with its
    // tabs, and a CR is dropped only at the line's end.
    const LoadCase cases[] = {
        {"all_fields", "kala\tS\ta\tq\tp\ts\n", "kala", rec('S', 'a', "q", "p", "s")},
        {"first_bytes_only", "kala\tSub\tabc\tq\tp\ts\n", "kala", rec('S', 'a', "q", "p", "s")},
        {"three_fields", "kala\tS\ta\n", "kala", rec('S', 'a', "a", "a", "a")},
        {"two_fields", "kala\tS\n", "kala", rec('S', 'S', "S", "S", "S")},
        {"key_only", "kala\n", "kala", rec('k', 'k', "kala", "kala", "kala")},
        {"empty_fields", "kala\tS\ta\t\t\t\n", "kala", rec('S', 'a', "", "", "")},
        {"trailing_tab", "kala\tS\ta\t\n", "kala", rec('S', 'a', "", "", "")},
        {"empty_type", "kala\tS\t\tq\tp\ts\n", "kala", rec('S', 0, "q", "p", "s")},
        {"stress_takes_the_rest", "kala\tS\ta\tq\tp\ts\tmore\ttabs\n", "kala",
         rec('S', 'a', "q", "p", "s\tmore\ttabs")},
        {"crlf_line_end", "kala\tS\ta\tq\tp\ts\r\n", "kala", rec('S', 'a', "q", "p", "s")},
        {"crlf_short_line", "kala\tS\ta\r\n", "kala", rec('S', 'a', "a", "a", "a")},
        {"crlf_last_line_without_lf", "muu\tS\ta\r\nkala\tS\ta\tq\tp\ts\r", "kala", rec('S', 'a', "q", "p", "s")},
        {"cr_inside_a_field_is_kept", "kala\tS\ta\tq\r\tp\ts\n", "kala", rec('S', 'a', "q\r", "p", "s")},
        {"last_line_without_lf", "muu\tS\ta\tm\nkala\tS\ta\tq\tp\ts", "kala", rec('S', 'a', "q", "p", "s")},
        {"short_line_ignores_previous_line", "muu\tS\ta\tm1\tm2\tm3\nkala\tA\n", "kala", rec('A', 'A', "A", "A", "A")},
        {"line_after_empty_line", "muu\tS\ta\tm\n\nkala\tA\tb\tq\tp\ts\n", "kala", rec('A', 'b', "q", "p", "s")},
        {"latin9_bytes", "k\xf5\xf5n\t\xc4\t\xe9\t\xb8\t\xa8\t\xff\n", "k\xf5\xf5n",
         rec('\xc4', '\xe9', "\xb8", "\xa8", "\xff")},
    };
    // Short lines produce types such as 'S', 'A' and 'k', and one case uses 0xe9. FORM_ANY lists
    // lower-case letters only, so with it some of these stems would load correctly and still read
    // as unanalysed.
    const std::string allTypes = std::string("\t0\tabcdefghijklmnopqrstuvwxyzASk\xe9\t\n");
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        LispAna ana;
        ana.load(dataDir(c.name, c.stems, allTypes));
        const stemData got = analyse(ana, c.word);
        EXPECT_EQ(got.pos, c.want.pos);
        EXPECT_EQ(got.type, c.want.type);
        EXPECT_EQ(got.q3, c.want.q3);
        EXPECT_EQ(got.palatalized, c.want.palatalized);
        EXPECT_EQ(got.stress, c.want.stress);
    }
}

TEST(LispAnaLoading, EmptyLinesHoldNothing) {
    // Runs of empty lines (CRLF ones too) after long and short lines, and lines after them.
    const std::string longField(3000, 'q');
    ProbeAna ana;
    ana.load(dataDir("empty_lines", "\nmuu\tS\ta\tm1\tm2\t" + longField + "\n\n\r\n\nabc\n\n\n\nkala\tS\n\n",
                     "ne\t0\tk\t0kala\n\n\n"));
    // The lines for "muu", "abc" and "kala". A line holding only a CR counts as empty too.
    EXPECT_EQ(ana.stemCount(), 3u);
    EXPECT_EQ(ana.stemCount(""), 0u);
    EXPECT_EQ(ana.formativeCount(), 1u);
    EXPECT_EQ(ana.formCount(""), 0u);
    // The 3000-byte field has to come back whole, and the short lines after it must not inherit
    // any of it.
    EXPECT_TRUE(sameRecord(ana.stemsOf("muu")[0], rec('S', 'a', "m1", "m2", longField.c_str())));
    EXPECT_TRUE(sameRecord(ana.stemsOf("abc")[0], rec('a', 'a', "abc", "abc", "abc")));
    EXPECT_TRUE(sameRecord(ana.stemsOf("kala")[0], rec('S', 'S', "S", "S", "S")));
}

TEST(LispAnaLoading, FormativeFieldsAndZeroEnding) {
    // Types come before the condition in the file.
    ProbeAna ana;
    // A formative line holds ending, pos, types and condition. The first line here starts with a
    // tab, so its ending is empty and it lets a bare stem stand as a word.
    ana.load(dataDir("form_fields", "kass\tS\ta\tK1\nkala\tS\ta\tK2\nkoer\tS\tc\tK3\nsala\tS\tk\tK4\nvala\tS\tk\tK5\n",
                     "\t0\tab\t-la\nne\tS\tk\t0vala\nxyz\tVerb\tk\n"));
    // Fatal, because the next lines take element 0.
    ASSERT_EQ(ana.formCount(""), 1u);
    EXPECT_EQ(ana.formsOf("")[0].types, "ab");
    EXPECT_EQ(ana.formsOf("")[0].condition, "-la");
    // Only the first byte of "Verb" is kept, as with stems.
    EXPECT_EQ(ana.formsOf("xyz")[0].pos, 'V');
    EXPECT_EQ(ana.formsOf("xyz")[0].types, "k");
    EXPECT_EQ(ana.formsOf("xyz")[0].condition, "k");  // missing condition repeats the types
    EXPECT_EQ(analyse(ana, "kass").q3, "K1");
    EXPECT_EQ(analyse(ana, "kala").pos, 'x');  // condition -la
    EXPECT_EQ(analyse(ana, "koer").pos, 'x');  // type c
    // "valane" is "vala" + "ne": pos S matches, type k is listed, and the condition's leading 0 is
    // skipped, leaving "vala" as the required stem ending.
    EXPECT_EQ(analyse(ana, "valane").q3, "K5");
    EXPECT_EQ(analyse(ana, "salane").pos, 'x');  // condition 0vala: stem must end in "vala"
}

TEST(LispAnaLoading, AnEmptyFormativeLineIsNoZeroEnding) {
    // Only a line with an empty first field is a zero ending.
    const std::string stems = "kala\tS\tk\tK\n";
    LispAna ana;
    // The empty line after "ne" would act as a zero ending if it were stored with an empty key,
    // and "kala" would then be analysed.
    ana.load(dataDir("form_empty_line", stems, "ne\t0\tk\t0kala\n\n"));
    EXPECT_EQ(analyse(ana, "kala").pos, 'x');
    // "kala" + "ne" still works, so the stem itself was loaded and only the zero ending is
    // lacking.
    EXPECT_EQ(analyse(ana, "kalane").q3, "K");
    ana.load(dataDir("form_zero_line", stems, "ne\t0\tk\t0kala\n\t0\tk\t0kala\n"));
    EXPECT_EQ(analyse(ana, "kala").q3, "K");
}

TEST(LispAnaLoading, DuplicatesAreStoredTwice) {
    const std::string stems = "kala\tS\ta\tK\nkala\tS\ta\tK\nmaja\tS\ta\tM\n";
    const std::string dir = dataDir("duplicates", stems, std::string(FORM_ANY) + FORM_ANY);
    ProbeAna ana;
    ana.load(dir);
    EXPECT_EQ(ana.stemCount("kala"), 2u);
    EXPECT_EQ(ana.stemCount("maja"), 1u);
    EXPECT_EQ(ana.formCount(""), 2u);
    // The total counts entries, not distinct keys: two for "kala" and one for "maja".
    EXPECT_EQ(ana.stemCount(), 3u);
    const stemData once = analyse(ana, "kala");
    EXPECT_EQ(once.q3, "K");
}

TEST(LispAnaLoading, ALaterLoadReplacesTheEarlier) {
    const std::string first = dataDir("reload_first", "kala\tS\ta\tK\nmaja\tS\ta\tM\n", FORM_ANY);
    const std::string second = dataDir("reload_second", "kala\tA\ta\tK2\n", FORM_ANY);
    ProbeAna ana;
    // Repeated loads of one directory must not add up; five of them appending would leave ten
    // stems instead of two.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(ana.load(first));
    EXPECT_EQ(ana.stemCount("kala"), 1u);
    EXPECT_EQ(ana.stemCount(), 2u);
    EXPECT_EQ(ana.formativeCount(), 1u);
    EXPECT_EQ(analyse(ana, "kala").q3, "K");
    // Nothing of the first dictionary survives the second.
    ASSERT_TRUE(ana.load(second));
    EXPECT_EQ(ana.stemCount(), 1u);
    EXPECT_EQ(analyse(ana, "kala").q3, "K2");
    EXPECT_EQ(analyse(ana, "maja").pos, 'x');
}

// A service that is initialised again and again (the user switches voices)
// must hold one copy of the dictionaries, not one per initialisation.
TEST(LispAnaLoading, FiveLoadsKeepTheMemoryOfOne) {
    if (ADDRESS_SANITIZER) GTEST_SKIP() << "AddressSanitizer holds freed memory back, so resident memory tells nothing";
    const std::string stems = test_support::stemsText(300000, 3);
    const std::string forms = test_support::formsText(3000, 4);
    const std::string dir = std::string(ETTS_TEST_TMP) + "/lispana/large";
    std::filesystem::create_directories(dir);
    writeFile(dir + "/stems.gzxt", gzipBytes(stems, 1));
    writeFile(dir + "/format.gzxt", gzipBytes(forms, 1));
    std::vector<std::string> words;
    // Each pass takes the key of one dictionary line and moves to the byte after its newline. Two
    // words per stem, so the loop stops after 1000 lines, far from the end of the 300000.
    for (size_t at = 0; words.size() < 2000; at = stems.find('\n', at) + 1) {
        const std::string stem = stems.substr(at, stems.find('\t', at) - at);
        words.push_back(stem + "le");
        // The stem followed by its own first three bytes gives words that may need a compound
        // split.
        words.push_back(stem + stem.substr(0, 3));
    }
    // Turns the splits of all words into one string, so that results before and after reloading
    // can be compared at once. Words without a split add nothing, hence the later check that the
    // string is not empty.
    auto everything = [&](LispAna& ana) {
        std::string out;
        for (const std::string& w : words) {
            dequeStemDataPair parts;
            if (!ana.CWanalysisR(parts, w.data(), w.size())) continue;
            for (const stemDataPair& p : parts) out += p.first + "/" + p.second.q3 + p.second.stress + " ";
        }
        return out;
    };

    LispAna ana;
    // Taken once the dictionary texts and the word list exist, so their memory is in all three
    // readings and cancels out in the differences.
    const size_t empty = test_support::residentBytes();
    ASSERT_TRUE(ana.load(dir));
    const size_t once = test_support::residentBytes();
    const std::string afterOne = everything(ana);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(ana.load(dir));
    // Also includes the string afterOne, built since the previous reading; the 3 MiB margin has to
    // cover it.
    const size_t fiveTimes = test_support::residentBytes();
    EXPECT_EQ(ana.stemCount(), 300000u);
    EXPECT_EQ(everything(ana), afterOne);
    EXPECT_FALSE(afterOne.empty());
    // One copy is several MiB, so a second one could not hide in the margin.
    ASSERT_GT(once, empty + (4u << 20));
    EXPECT_LT(fiveTimes, once + (3u << 20)) << "one load " << (once - empty) << " bytes";
}

TEST(LispAnaLoading, LoadingOneDictionaryReplacesOnlyIt) {
    const std::string first = dataDir("one_first", "kala\tS\ta\tK\n", FORM_ANY);
    const std::string second = dataDir("one_second", "maja\tS\ta\tM\n", "le\t0\ta\t\n");
    ProbeAna ana;
    ASSERT_TRUE(ana.load(first));
    // loadS reads only stems.gzxt, so the formatives of the first directory stay in force.
    ASSERT_TRUE(ana.loadS(second));
    EXPECT_EQ(analyse(ana, "maja").q3, "M");  // the zero ending of the first formatives
    EXPECT_EQ(analyse(ana, "kala").pos, 'x');
    ASSERT_TRUE(ana.loadF(second));
    // The second formatives hold only "le" and no zero ending, so the bare stem no longer analyses
    // while "majale" does.
    EXPECT_EQ(analyse(ana, "maja").pos, 'x');
    EXPECT_EQ(analyse(ana, "majale").q3, "M");
    // One dictionary that fails leaves nothing of either.
    testing::internal::CaptureStderr();
    // Fails on the formatives alone, yet the stems loaded before must go as well: both counts
    // below are 0.
    EXPECT_FALSE(ana.loadF(second + "/nowhere"));
    EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()),
              "Error: dictionary " + second + "/nowhere/format.gzxt" + NOT_OPENED);
    EXPECT_EQ(ana.stemCount(), 0u);
    EXPECT_EQ(ana.formativeCount(), 0u);
}

TEST(LispAnaLoading, EqualKeysAreVisitedLatestLineFirst) {
    ProbeAna ana;
    ana.load(dataDir("order", "kala\tS\ta\tL1\nmuu\tS\ta\tM1\nkala\tS\ta\tL2\nkala\tS\ta\tL3\nmuu\tS\ta\tM2\n",
                     "ne\t0\ta\tF1\nne\t0\tb\tF2\n"));
    std::string order;
    for (const stem_data& s : ana.stemsOf("kala")) order += s.q3;
    for (const stem_data& s : ana.stemsOf("muu")) order += s.q3;
    for (const formative_condition& f : ana.formsOf("ne")) order += f.condition;
    // Latest line first within each key. The "muu" lines in between do not disturb the chain of
    // "kala", and formatives follow the same order as stems.
    EXPECT_EQ(order, "L3L2L1M2M1F2F1");
}

TEST(LispAnaLoading, TrailingSeparatorDoublesIt) {
    const std::string dir = dataDir("trailing", "kala\tS\ta\tK\n", FORM_ANY);
    LispAna ana;
    testing::internal::CaptureStderr();
    // The path is joined with a "/" of its own and the caller's is not removed, so the message
    // below for a missing file shows both.
    ana.load(dir + "/");  // "dir//stems.gzxt" still names the file on POSIX
    EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()), "");
    EXPECT_EQ(analyse(ana, "kala").q3, "K");

    LispAna missing;
    testing::internal::CaptureStderr();
    missing.load(dir + "/nowhere/");
    EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()), "Error: dictionary " + dir + "/nowhere//stems.gzxt" + NOT_OPENED +
                                                          "Error: dictionary " + dir + "/nowhere//format.gzxt" +
                                                          NOT_OPENED);
}

TEST(LispAnaLoading, MissingFilesGiveOneLineEachAndNoAnalysis) {
    const std::string nowhere = std::string(ETTS_TEST_TMP) + "/lispana/no-such-dir";
    LispAna ana;
    testing::internal::CaptureStderr();
    ana.load(nowhere);
    // Both files are tried even though the first is already missing, stems before formatives.
    EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()), "Error: dictionary " + nowhere + "/stems.gzxt" + NOT_OPENED +
                                                          "Error: dictionary " + nowhere + "/format.gzxt" + NOT_OPENED);
    EXPECT_EQ(analyse(ana, "kala").pos, 'x');
    EXPECT_EQ(splitOf(ana, "kalamaja"), "-");

    // Only the formatives missing: one line, and still no analysis.
    const std::string half = std::string(ETTS_TEST_TMP) + "/lispana/stems-only";
    std::filesystem::create_directories(half);
    writeFile(half + "/stems.gzxt", gzipBytes("kala\tS\ta\tK\n"));
    // The directory outlives a test run, so a file left there would turn this into a complete
    // dictionary.
    std::filesystem::remove(half + "/format.gzxt");
    LispAna stemsOnly;
    testing::internal::CaptureStderr();
    stemsOnly.load(half);
    EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()), "Error: dictionary " + half + "/format.gzxt" + NOT_OPENED);
    EXPECT_EQ(analyse(stemsOnly, "kala").pos, 'x');
    EXPECT_EQ(stemsOnly.stemCount(), 0u);  // not half an analyser
}

// ---------------------------------------------------------------- compounds

struct SplitCase {
    // Used with the prefix "split_" as directory name, which keeps these files apart from those of
    // the other tables.
    const char* name;
    const char* stems;  // keys, separated by blanks; each a stem 'S' of type 'a'
    const char* word;
    const char* parts;  // joined with "|", "-" when there is no split
};

std::string stemLines(const char* keys) {
    std::string out, key;
    // Runs up to and including the terminating zero, so that the last key is written out like
    // those followed by a blank. Repeated blanks give no empty key.
    for (const char* p = keys;; ++p) {
        if (*p == ' ' || *p == 0) {
            // The key doubles as q3, so a part's record also tells which stem it came from.
            if (!key.empty()) out += key + "\tS\ta\t" + key + "\n";
            key.clear();
            if (*p == 0) break;
        } else {
            key += *p;
        }
    }
    return out;
}

// A word that analyses whole is not split. Otherwise the longest prefix whose rest also works
// wins: "abcdefgh" becomes "abcdef|gh" rather than "ab|cdefgh". A part needs two bytes, and a text
// of four bytes or fewer must analyse whole, so "abcd" stays unsplit and "ab|cd|ef|gh" is not
// found, because the rest "efgh" is too short to be divided.
const SplitCase splitCases[] = {
    {"whole_word_wins", "ab cdef abcdef", "abcdef", "abcdef"},
    {"one_byte", "a", "a", "-"},
    {"four_bytes_never_split", "ab cd", "abcd", "-"},
    {"five_bytes_split", "ab cde", "abcde", "ab|cde"},
    {"one_byte_rest_never", "abcd e", "abcde", "-"},
    {"nine_byte_split_after_sixth", "kaval kavala ator tor", "kavalator", "kavala|tor"},
    {"longest_prefix_with_good_rest", "ab abcdef cdefgh gh", "abcdefgh", "abcdef|gh"},
    {"four_byte_rest_not_split", "ab cd ef gh", "abcdefgh", "-"},
    {"rest_split_again", "ab cd efg", "abcdefg", "ab|cd|efg"},
    {"deep_failure_then_shorter_first_part", "abcd ef gh ab cdefghijk", "abcdefghijk", "ab|cdefghijk"},
    {"three_parts", "kala maja uks", "kalamajauks", "kala|maja|uks"},
    {"no_part_at_all", "xy", "kalamaja", "-"},
};

TEST(LispAnaCompounds, SplitTable) {
    for (const SplitCase& c : splitCases) {
        SCOPED_TRACE(c.name);
        LispAna ana;
        ana.load(dataDir(std::string("split_") + c.name, stemLines(c.stems), FORM_ANY));
        EXPECT_EQ(splitOf(ana, c.word), c.parts);
        // Checks the reference as well: it has to agree with the hand-written result of the table.
        expectSameAsReference(ana, c.word);
    }
}

TEST(LispAnaCompounds, PartsCarryTheirAnalysis) {
    LispAna ana;
    // The "kala" line stops at q3, so its last two fields repeat "K"; the "maja" line gives each
    // field its own value. A mix-up of the two records would show.
    ana.load(dataDir("parts", "kala\tS\ta\tK\nmaja\tA\tb\tM\tp\ts\n", FORM_ANY));
    stem_data sentinel;
    // One part is already there, so the new ones are expected at 1 and 2.
    dequeStemDataPair words{{"x", sentinel}};
    ASSERT_TRUE(ana.CWanalysisR(words, "kalamaja", 8));
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1].first, "kala");
    EXPECT_TRUE(sameRecord(words[1].second, rec('S', 'a', "K", "K", "K")));
    EXPECT_EQ(words[2].first, "maja");
    EXPECT_TRUE(sameRecord(words[2].second, rec('A', 'b', "M", "p", "s")));
    // A failure leaves the container as it was.
    EXPECT_FALSE(ana.CWanalysisR(words, "kalamajq", 8));
    // "kala" fits but the rest "majq" does not, so a part added during the attempt must have been
    // taken back.
    EXPECT_EQ(words.size(), 3u);
    ana.CWanalysis("kalamaja", 8);
}

// Dictionaries under which many prefixes analyse, so that the un-memoized
// search visits the same failing remainders again and again.
TEST(LispAnaCompounds, MemoizedSplitMatchesReference) {
    LispAna ana;
    // Stems overlap as prefixes and suffixes of each other, and the formatives add endings with
    // different types, parts of speech and conditions, so a word can often be cut in several ways
    // and the choice of reading matters too.
    ana.load(dataDir("memo",
                     "ab\tS\ta\tab1\nba\tS\tb\tba1\naba\tA\ta\taba1\nbab\tS\tc\tbab1\nabc\tV\ta\tabc1\n"
                     "cab\tS\ta\tcab1\nab\tA\tb\tab2\nbca\tS\tb\tbca1\nha\tS\ta\tha\nhah\tS\ta\thah\n",
                     "\t0\tabc\t\na\t0\tab\t-ba\nb\tS\tac\tA\nca\t0\tb\tC\nh\t0\ta\t\n"));
    const char* tableWords[] = {"hahahahahahahahahahq", "abababababababc",  "ababcbabcabcab",     "cabcabcabcabcaq",
                                "bababababababababab",  "abcabcabcabcabca", "hahahahahahahahahah"};
    for (const char* w : tableWords) expectSameAsReference(ana, w);
    // Every word over {a, b, c} up to 9 bytes.
    for (size_t len = 0; len <= 9; ++len) {
        std::string w(len, 'a');
        // Counts in base 3 with the first byte as the lowest digit: each 'c' wraps to 'a' and
        // carries on to the next byte. For length 2 the order is aa, ba, ca, ab and so on to cc.
        // Over all lengths that is 29524 words.
        for (;;) {
            expectSameAsReference(ana, w);
            // Stops at the first word that differs, since thousands of further mismatches would
            // bury it.
            if (testing::Test::HasFailure()) return;
            size_t i = 0;
            while (i < len && w[i] == 'c') w[i++] = 'a';
            // The carry ran off the end, so the word was all 'c' and this length is done. With
            // length 0 this happens right after the empty word.
            if (i == len) break;
            ++w[i];
        }
    }
    // A fixed seed, and the standard defines what mt19937 yields, so a failing word turns up again
    // on the next run. Lengths are 10 to 18, beyond those covered exhaustively above.
    std::mt19937 rng(5);
    for (int n = 0; n < 300; ++n) {
        std::string w(10 + rng() % 9, 'a');
        for (char& ch : w) ch = "abch"[rng() % 4];
        expectSameAsReference(ana, w);
    }
}

TEST(LispAnaCompounds, LongTokensDoNotExhaustTheSearch) {
    // "haha" is a stem with a formative, and so is "hah"; a "q" fits nothing.
    LispAna ana;
    // At each "h" the prefixes "ha", "hah" and "haha" all analyse, so the number of possible cuts
    // grows exponentially with the length.
    ana.load(dataDir("long", "ha\tS\ta\t\nhah\tS\ta\t\n", "\t0\ta\t\nha\t0\ta\t\nh\t0\ta\t\n"));
    std::string laugh;
    for (int i = 0; i < 5000; ++i) laugh += "ha";
    // The "q" spoils every cut only at the very end of 10001 bytes. A search that forgot which
    // remainders had failed would not finish.
    EXPECT_EQ(splitOf(ana, laugh + "q"), "-");
    dequeStemDataPair words;
    ASSERT_TRUE(ana.CWanalysisR(words, laugh.data(), laugh.size()));
    // The longest prefix that analyses is "haha", as "ha" + "ha", so 10000 bytes give 2500 equal
    // parts.
    ASSERT_EQ(words.size(), 2500u);
    for (const stemDataPair& p : words) ASSERT_EQ(p.first, "haha");
    // Short enough for the reference, long enough to revisit remainders.
    expectSameAsReference(ana, laugh.substr(0, 36) + "q");
    // Even length 38: nine times "haha", then "ha".
    expectSameAsReference(ana, laugh.substr(0, 38));
    // Odd length 37 ends in "h", so the greedy cut fails near the end: with "hahah" left, "haha"
    // would leave a single byte and "hah" would leave "ah". The search has to fall back to
    // "ha|hah".
    expectSameAsReference(ana, laugh.substr(0, 37));
}
