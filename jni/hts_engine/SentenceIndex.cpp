#include "SentenceIndex.h"

#include <utility>

#include "TreeElm.h"

namespace {

// The walking counts add this to a partial count when their walk ran off the
// level without meeting its end point; the index gives the same numbers.
const int kNotMet = 1000000;

}  // namespace

void SentenceIndex::clear() {
    for (int m = 0; m < kLevels; ++m) {
        nodes[m].clear();
        for (int d = 0; d < kLevels; ++d) {
            ancestor[m][d].clear();
            firstAt[m][d].clear();
        }
    }
}

void SentenceIndex::build(TreeElm* root) {
    clear();
    if (root == nullptr) return;
    // Pre-order with an explicit path: the walk meets the nodes of every
    // level in document order, the order getLevelNext walks them.
    struct Frame {
        TreeElm* node;
        int depth;
    };
    std::vector<Frame> stack{{root, 0}};
    int path[kLevels] = {0};
    while (!stack.empty()) {
        const Frame f = stack.back();
        stack.pop_back();
        const int m = f.depth;
        path[m] = count(m);
        nodes[m].push_back(f.node);
        for (int d = 0; d < m; ++d) ancestor[m][d].push_back(path[d]);
        if (m + 1 >= kLevels) continue;
        const size_t mark = stack.size();
        for (TreeElm* c = f.node->getFirstChild(); c != nullptr; c = c->getNext()) stack.push_back({c, m + 1});
        // Children were pushed first to last; the stack must yield them first to last.
        for (size_t a = mark, b = stack.size(); a + 1 < b; ++a, --b) std::swap(stack[a], stack[b - 1]);
    }
    for (int d = 0; d < kLevels; ++d) {
        for (int m = d + 1; m < kLevels; ++m) {
            // Ancestor numbers never decrease along a level, so one sweep
            // gives each ancestor the first of its level-m descendants.
            std::vector<int>& first = firstAt[d][m];
            first.assign(nodes[d].size() + 1, count(m));
            const std::vector<int>& anc = ancestor[m][d];
            int filled = 0;
            for (int j = 0; j < count(m); ++j)
                while (filled <= anc[static_cast<size_t>(j)]) first[static_cast<size_t>(filled++)] = j;
        }
    }
}

int SentenceIndex::find(int level, const TreeElm* e, int hint) const {
    if (level < 0 || level >= kLevels) return -1;
    const std::vector<TreeElm*>& v = nodes[level];
    if (hint >= 0 && hint < count(level) && v[static_cast<size_t>(hint)] == e) return hint;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == e) return static_cast<int>(i);
    return -1;
}

TreeElm* SentenceIndex::at(int level, int i) const {
    if (level < 0 || level >= kLevels || i < 0 || i >= count(level)) return nullptr;
    return nodes[level][static_cast<size_t>(i)];
}

// countChildrenFromLevel descends to the last level-m node at or before this
// node's subtree (-44 without one) and to the first one at or after it (-15
// without one), then counts forward from the first to the last.  A node with
// no descendants there leaves the two on opposite sides: the count runs to
// the end of the level without meeting its end point.
int SentenceIndex::size(int level, int i, int k) const {
    if (at(level, i) == nullptr) return -1;
    if (k <= 0) return 1;
    const int m = level + k;
    if (m >= kLevels) return -43;
    const int first = firstBelow(level, m, i);
    const int last = firstBelow(level, m, i + 1) - 1;
    if (last < 0) return -43;
    if (first >= count(m)) return -14;
    if (last >= first) return last - first + 1;
    return count(m) - first - kNotMet;
}

int SentenceIndex::before(int level, int i, int k) const {
    if (at(level, i) == nullptr) return -1;
    if (k <= 0) return 0;
    const int d = level - k;
    if (d < 0) return -1;
    const int a = ancestor[level][d][static_cast<size_t>(i)];
    return i - firstBelow(d, level, a);
}

int SentenceIndex::after(int level, int i, int k) const {
    if (at(level, i) == nullptr) return -1;
    if (k <= 0) return 0;
    const int d = level - k;
    if (d < 0) return -1;
    const int a = ancestor[level][d][static_cast<size_t>(i)];
    return firstBelow(d, level, a + 1) - 1 - i;
}
