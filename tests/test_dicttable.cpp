// The dictionary table on plain text: every layout, delimiters at every
// byte position, lines across slices and longer than a slice, checked
// against a plain line-by-line reading of the same text.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DictTable.h"

namespace {

struct Line {
    std::string key;
    std::vector<char> codes;
    std::vector<std::string> texts;
};

// The reading the table must agree with: getline, a CR before the LF
// dropped, short lines repeating their last field, empty lines skipped.
std::vector<Line> reference(const std::string& text, const DictTable::Layout& l) {
    std::vector<Line> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> f;
        size_t at = 0;
        while (f.size() + 1 < l.fields) {
            const size_t tab = line.find('\t', at);
            if (tab == std::string::npos) break;
            f.push_back(line.substr(at, tab - at));
            at = tab + 1;
        }
        f.push_back(line.substr(at));
        while (f.size() < l.fields) f.push_back(f.back());
        Line r;
        r.key = f[0];
        for (size_t c = 1; c <= l.codes; ++c) r.codes.push_back(f[c].empty() ? 0 : f[c][0]);
        r.texts.assign(f.begin() + 1 + static_cast<long>(l.codes), f.end());
        out.push_back(r);
    }
    return out;
}

void expectSameAsReference(const std::string& text, const DictTable::Layout& l, size_t hint) {
    DictTable t(l);
    std::stringbuf buf(text);
    ASSERT_TRUE(t.read(buf, hint));
    const std::vector<Line> want = reference(text, l);
    ASSERT_EQ(t.size(), want.size());
    std::map<std::string, std::vector<const Line*>> byKey;  // latest line first
    for (const Line& r : want) byKey[r.key].insert(byKey[r.key].begin(), &r);
    size_t longest = 0;
    for (const auto& k : byKey) {
        longest = std::max(longest, k.first.size());
        DictTable::Entry e = t.find(k.first.data(), k.first.size());
        for (const Line* r : k.second) {
            ASSERT_NE(e, DictTable::noEntry) << "key of " << k.first.size() << " bytes";
            for (size_t c = 0; c < l.codes; ++c) EXPECT_EQ(t.code(e, c), r->codes[c]);
            for (size_t s = 0; s < r->texts.size(); ++s) {
                const DictTable::Text got = t.text(e, s);
                EXPECT_EQ(std::string(got.p, got.len), r->texts[s]);
                if (l.cStrings) {
                    EXPECT_EQ(got.p[got.len], 0);
                }
            }
            e = t.earlier(e);
        }
        EXPECT_EQ(e, DictTable::noEntry);
    }
    EXPECT_EQ(t.maxKeyLength(), longest);
}

// Text made of the given bytes, so that delimiters land on every position of every eight-byte step.
std::string randomText(std::mt19937& rng, size_t size, const std::string& alphabet) {
    std::string t(size, 'a');
    for (char& c : t) c = alphabet[rng() % alphabet.size()];
    return t;
}

}  // namespace

TEST(DictTable, AgreesWithLineByLineReading) {
    struct Case {
        const char* name;
        DictTable::Layout layout;
        size_t size;
        const char* alphabet;  // with its length given by the literal
        size_t alphabetLen;
        bool hint;
    };
    const Case cases[] = {
        {"stems_dense_delimiters", {6, 2, false}, 200000, "ab\t\n\r", 5, true},
        {"stems_sparse_delimiters", {6, 2, false}, 300000, "abcdefghijklmnop\t\n", 18, false},
        {"formatives", {4, 1, true}, 100000, "ab\t\n\r\0", 6, true},
        {"two_fields", {2, 0, false}, 50000, "ab\t\n", 4, true},
        {"eight_fields", {8, 3, true}, 50000, "a\t\t\n\xff", 5, false},
        // Few tabs in long lines: short lines repeat a long last field many times.
        {"eight_fields_long", {8, 1, false}, 50000, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz\t\n", 54,
         true},
        {"long_lines",
         {6, 2, false},
         400000,
         "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz\t",
         63,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(static_cast<unsigned>(c.size));
        const std::string alphabet(c.alphabet, c.alphabetLen);
        std::string text = randomText(rng, c.size, alphabet);
        if (std::string(c.name) == "long_lines") {
            // Lines longer than any slice, between short ones.
            text[1000] = '\n';
            text[150000] = '\n';
            text[150003] = '\n';
        }
        expectSameAsReference(text, c.layout, c.hint ? text.size() : 0);
    }
}

TEST(DictTable, EdgesOfTheText) {
    const DictTable::Layout stems = {6, 2, false};
    std::vector<std::string> texts = {
        "",
        "\n",
        "\n\n\n",
        "\r\n",
        "kala",
        "kala\tS\ta\tq\tp\ts",
        "kala\tS\ta\tq\tp\ts\r",
        "kala\tS\ta\tq\tp\ts\tmore\ttabs\n\nmaja\n\n",
        "\tS\ta\n\t\t\t\t\t\n",
        std::string("k\0la\tS\0\ta\tq\0\tp\ts\n", 17),
    };
    // Many keys under a hint that promises few (the last gzip member's
    // length can be that small): the index still grows to hold them.
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "sona" + std::to_string(i) + "\tS\ta\n";
    texts.push_back(many);
    for (const std::string& t : texts) {
        SCOPED_TRACE(testing::PrintToString(t.substr(0, 40)));
        expectSameAsReference(t, stems, t.size());
        // A size hint that is wrong does no harm.
        expectSameAsReference(t, stems, 7);
        expectSameAsReference(t, stems, 1u << 20);
    }
}

TEST(DictTable, ARereadReplacesAndClearEmpties) {
    DictTable t({4, 1, true});
    std::stringbuf first("kala\t0\tab\tA\nmaja\t0\ta\t\n");
    ASSERT_TRUE(t.read(first, 0));
    std::stringbuf second("uks\tS\tb\t-ks\n");
    ASSERT_TRUE(t.read(second, 0));
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(t.find("kala", 4), DictTable::noEntry);
    EXPECT_NE(t.find("uks", 3), DictTable::noEntry);
    t.clear();
    EXPECT_EQ(t.size(), 0u);
    EXPECT_EQ(t.find("uks", 3), DictTable::noEntry);
    EXPECT_EQ(t.maxKeyLength(), 0u);
}
