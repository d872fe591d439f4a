// The label, mono label and sequence output of a real Estonian corpus and of
// long sentences, against a stored hash per sentence and, line by line,
// against the label line built from the nodes' own walking queries.
//
// The stored hashes were made before the label printer counted from a
// sentence index; to remake them after an intended change of the output:
//   ETTS_WRITE_LABEL_GOLDEN=tests/golden_labels.txt build/tests/test_labels_golden
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "nivo_tts.h"
#include "label_fixtures.h"
#include "test_support.h"

namespace {

using namespace label_fixtures;

const char* const kGolden = ETTS_SOURCE_DIR "/tests/golden_labels.txt";

// Long sentences: about this many bytes, with a comma after every n-th word (0: none).
struct LongCase {
    size_t bytes;
    size_t commaEvery;
};
const LongCase kLong[] = {{500, 0}, {500, 6}, {1500, 0}, {3000, 9}, {4000, 0}, {7000, 0}, {7000, 5}};

std::vector<uint64_t> readGolden() {
    std::vector<uint64_t> out;
    std::ifstream in(kGolden);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') out.push_back(std::strtoull(line.c_str(), nullptr, 16));
    return out;
}

class LabelsGolden : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Nivo_tts::getAna().load(ETTS_DEMO_DATA); }

    // Every sentence: what the printers gave, and the reference lines.
    void run(std::vector<SentenceLines>& got, std::vector<std::vector<std::string>>& ref) {
        const std::string corpus = readAll(corpusPath());
        ASSERT_GT(corpus.size(), 300000u) << corpusPath();
        KeepingReference reference;
        got = printText(corpus, &reference);
        ref = reference.sentences;

        const std::vector<std::string> pool = corpusWords(corpus);
        for (const LongCase& c : kLong) {
            KeepingReference longRef;
            KeepingPrinters printers(&longRef);
            Utterance u{&Nivo_tts::getAna()};
            u.setTokenLimit(0);  // the whole long sentence in one tree, as the walks must handle it
            ASSERT_TRUE(test_support::addTokens(u, longSentence(pool, c.bytes, c.commaEvery, c.bytes)));
            printers.man.PrintTree(&u);
            ASSERT_EQ(printers.sentences.size(), 1u);
            got.push_back(printers.sentences[0]);
            ref.push_back(longRef.sentences.at(0));
        }
    }
};

TEST_F(LabelsGolden, LinesMatchTheWalkingQueriesAndTheStoredHashes) {
    std::vector<SentenceLines> got;
    std::vector<std::vector<std::string>> ref;
    run(got, ref);
    ASSERT_EQ(got.size(), ref.size());
    ASSERT_GT(got.size(), 1000u);

    if (const char* out = std::getenv("ETTS_WRITE_LABEL_GOLDEN")) {
        FILE* f = std::fopen(out, "w");
        ASSERT_NE(f, nullptr) << out;
        std::fprintf(f,
                     "# FNV-1a 64 of each sentence's label, mono label and sequence output: the corpus, then the long "
                     "sentences\n");
        for (const SentenceLines& s : got) std::fprintf(f, "%016" PRIx64 "\n", s.hash());
        std::fclose(f);
        GTEST_SKIP() << "wrote " << out;
    }

    size_t lines = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].labels.size(), ref[i].size()) << "sentence " << i;
        for (size_t j = 0; j < ref[i].size(); ++j) ASSERT_EQ(got[i].labels[j], ref[i][j]) << "sentence " << i;
        lines += ref[i].size();
    }
    EXPECT_GT(lines, 100000u);

    const std::vector<uint64_t> golden = readGolden();
    ASSERT_EQ(golden.size(), got.size()) << kGolden;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].hash(), golden[i]) << "sentence " << i;
}

}  // namespace
