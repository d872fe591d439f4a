#ifndef SENTENCEINDEX_H
#define SENTENCEINDEX_H

#include <cstddef>
#include <vector>

class TreeElm;

// Every node of one finished sentence numbered on its level, in document
// order, with the place of each node's descendants on every lower level.
// Built in one pass, it answers the tree's size and position counts in
// constant time with exactly the values the walking counts of TreeElm give,
// negative sentinels included; the label printer asks those counts of every
// node, which walked the sentence once per node.  Valid only while the tree
// it was built from is unchanged.
class SentenceIndex {
public:
    /* kLevels: utterance, phrase, token, word, syllable, phoneme */
    static constexpr int kLevels = 6;

    /* build: numbers the tree under root (depth 0); anything deeper than the phonemes is ignored */
    void build(TreeElm* root);
    /* clear: forgets the tree (capacities kept) */
    void clear();

    /* find: e's number on the level, or -1; hint and the number before it are tried first, then the whole level */
    int find(int level, const TreeElm* e, int hint) const;
    /* at: node i of the level, null outside the level */
    TreeElm* at(int level, int i) const {
        if (level < 0 || level >= kLevels || i < 0 || i >= count(level)) return nullptr;
        return nodes[level][static_cast<size_t>(i)];
    }

    /* size: TreeElm::countChildrenFromLevel(k) + 1 of node i of the level; -1 when there is no node i */
    int size(int level, int i, int k) const;
    /* before: TreeElm::countLevelForNthPaarent(k) of node i of the level; -1 when there is no node i */
    int before(int level, int i, int k) const;
    /* after: TreeElm::countLevelForNthPaarentFromEnd(k) of node i of the level; -1 when there is no node i */
    int after(int level, int i, int k) const;

private:
    /* add: numbers e (at depth m, its parent numbered p) and its subtree */
    void add(TreeElm* e, int m, int p);
    /* ancestor: number on level d of the ancestor of node i of level m (d <= m) */
    int ancestor(int m, int i, int d) const {
        for (; m > d; --m) i = parent[m][static_cast<size_t>(i)];
        return i;
    }
    /* firstBelow: first node on level m whose ancestor on level d is a or later (count of m if none) */
    int firstBelow(int d, int m, int a) const {
        if (!made[d][m]) makeFirst(d, m);
        return firstAt[d][m][static_cast<size_t>(a)];
    }
    /* makeFirst: the firstBelow table of levels d and m */
    void makeFirst(int d, int m) const;
    /* count: nodes on the level */
    int count(int level) const { return static_cast<int>(nodes[level].size()); }

    std::vector<TreeElm*> nodes[kLevels];
    std::vector<int> parent[kLevels];  // parent[m][j]: number on level m-1 of the parent of node j of level m
    // firstAt[d][m][a], a = 0 .. count(d): see firstBelow; the entry past the end is count(m).  Made on the first
    // question that needs the pair of levels: the label printer asks about seven of the fifteen.
    mutable std::vector<int> firstAt[kLevels][kLevels];
    mutable bool made[kLevels][kLevels] = {};
};

#endif
