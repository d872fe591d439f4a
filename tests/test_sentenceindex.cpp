// The sentence index against the walking counts of the tree base: every
// node of every level, every level distance, on small hand-made trees with
// empty places, on many random trees and on real sentences.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CountCondition.h"
#include "SentenceIndex.h"
#include "TreeElm.h"
#include "Utterance.h"
#include "nivo_tts.h"
#include "test_support.h"

namespace {

class Node : public TreeElm {
public:
    Node() {}
};

// A tree written as nested parentheses, "." for a node without children:
// "((. .) ())" is a root with two children, the first holding two leaves.
TreeElm* parse(const std::string& s, size_t& at) {
    TreeElm* n = new Node;
    if (s[at] == '.') {
        ++at;
        return n;
    }
    ++at;  // '('
    while (at < s.size() && s[at] != ')') {
        if (s[at] == ' ') {
            ++at;
            continue;
        }
        n->addChild(parse(s, at));
    }
    ++at;  // ')'
    return n;
}

// Random layered tree: up to `depth` levels below the root, each node with 0..3 children.
void grow(TreeElm* n, int depth, uint32_t& seed) {
    if (depth == 0) return;
    seed = seed * 1103515245u + 12345u;
    const int children = static_cast<int>((seed >> 16) % 4);
    for (int i = 0; i < children; ++i) {
        TreeElm* c = new Node;
        n->addChild(c);
        grow(c, depth - 1, seed);
    }
}

// Every node of the tree with its depth, in pre-order.
void collect(TreeElm* n, int depth, std::vector<std::vector<TreeElm*>>& levels) {
    if (depth >= SentenceIndex::kLevels) return;
    levels[static_cast<size_t>(depth)].push_back(n);
    for (TreeElm* c = n->getFirstChild(); c != nullptr; c = c->getNext()) collect(c, depth + 1, levels);
}

// Compares every answer of the index with the walk; the number of comparisons.
int compareAll(TreeElm* root, const std::string& what) {
    SentenceIndex index;
    index.build(root);
    std::vector<std::vector<TreeElm*>> levels(SentenceIndex::kLevels);
    collect(root, 0, levels);
    CountCondition* cc = &CountCondition::cc;
    int n = 0;
    for (int level = 0; level < SentenceIndex::kLevels; ++level) {
        const std::vector<TreeElm*>& nodes = levels[static_cast<size_t>(level)];
        EXPECT_EQ(index.at(level, static_cast<int>(nodes.size())), nullptr) << what;
        EXPECT_EQ(index.at(level, -1), nullptr) << what;
        for (size_t i = 0; i < nodes.size(); ++i) {
            TreeElm* e = nodes[i];
            const int at = static_cast<int>(i);
            EXPECT_EQ(index.at(level, at), e) << what;
            EXPECT_EQ(index.find(level, e, -1), at) << what;
            EXPECT_EQ(index.find(level, e, at), at) << what;
            for (int k = -1; k <= 6; ++k) {
                EXPECT_EQ(index.size(level, at, k), e->countChildrenFromLevel(k, cc) + 1)
                    << what << " level " << level << " node " << i << " k " << k;
                EXPECT_EQ(index.before(level, at, k), e->countLevelForNthPaarent(k, cc))
                    << what << " level " << level << " node " << i << " k " << k;
                EXPECT_EQ(index.after(level, at, k), e->countLevelForNthPaarentFromEnd(k, cc))
                    << what << " level " << level << " node " << i << " k " << k;
                n += 3;
            }
        }
    }
    return n;
}

TEST(SentenceIndex, HandMadeTreesWithEmptyPlaces) {
    const char* const trees[] = {
        "()",                                    // a root alone
        ".",                                     // the same as a leaf
        "(((. .) .) . ((. . .)))",               // a childless node on each inner level
        "(() () ((.)) ())",                      // childless nodes at the edges
        "(((((. .)))))",                         // one chain down to the phonemes
        "(((((.)) (() (.))) ()) (((())) (.)))",  // gaps on every level
        "((((( . ) ( ) ( . . )))) ( ) ((( ( ) ))))",
    };
    for (const char* t : trees) {
        size_t at = 0;
        TreeElm* root = parse(t, at);
        EXPECT_GT(compareAll(root, t), 0);
        delete root;
    }
}

TEST(SentenceIndex, RandomTrees) {
    for (uint32_t s = 1; s <= 150; ++s) {
        uint32_t seed = s;
        TreeElm* root = new Node;
        grow(root, 5, seed);
        compareAll(root, "random tree " + std::to_string(s));
        delete root;
    }
}

TEST(SentenceIndex, RealSentences) {
    Nivo_tts::getAna().load(ETTS_DEMO_DATA);
    const std::vector<std::vector<std::string>> sentences = {
        {"."},
        {"Tere", ",", "maailm", "!"},
        {"Kell", "on", "12", ":", "30", ",", "aga", "bussid", "ei", "s\xF5ida", "?"},
        {",", ",", ":", "."},
    };
    for (const std::vector<std::string>& tokens : sentences) {
        Utterance u{&Nivo_tts::getAna()};
        ASSERT_TRUE(test_support::addTokens(u, tokens));
        compareAll(&u, tokens[0]);
    }
}

TEST(SentenceIndex, RebuildForgetsTheOldTree) {
    size_t at = 0;
    TreeElm* a = parse("((. .) (.))", at);
    at = 0;
    TreeElm* b = parse("(.)", at);
    SentenceIndex index;
    index.build(a);
    TreeElm* leaf = a->getFirstChild()->getFirstChild();
    EXPECT_EQ(index.find(2, leaf, 0), 0);
    index.build(b);
    EXPECT_EQ(index.find(2, leaf, 0), -1);
    EXPECT_EQ(index.size(0, 0, 1), 1);
    index.clear();
    EXPECT_EQ(index.at(0, 0), nullptr);
    EXPECT_EQ(index.size(0, 0, 1), -1);
    delete a;
    delete b;
}

}  // namespace
