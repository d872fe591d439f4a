#include "SentenceIndex.h"

#include "TreeElm.h"

namespace {

// A size is the walk's count plus one, its sentinels included.
const int kNoLast = TreeElm::NO_LAST + 1;
const int kLevelEmpty = TreeElm::LEVEL_EMPTY + 1;

}  // namespace

void SentenceIndex::clear() {
    for (int m = 0; m < kLevels; ++m) {
        nodes[m].clear();
        parent[m].clear();
        for (int d = 0; d < kLevels; ++d) made[d][m] = false;
    }
}

void SentenceIndex::build(TreeElm* root) {
    clear();
    if (root != nullptr) add(root, 0, -1);
}

// Pre-order meets the nodes of every level in document order, the order
// getLevelNext walks them.
void SentenceIndex::add(TreeElm* e, int m, int p) {
    const int i = count(m);
    nodes[m].push_back(e);
    parent[m].push_back(p);
    if (m + 1 >= kLevels) return;
    for (TreeElm* c = e->getFirstChild(); c != nullptr; c = c->getNext()) add(c, m + 1, i);
}

void SentenceIndex::makeFirst(int d, int m) const {
    // Ancestor numbers never decrease along a level, so one sweep gives each
    // ancestor the first of its level-m descendants.
    std::vector<int>& first = firstAt[d][m];
    first.assign(nodes[d].size() + 1, count(m));
    int filled = 0;
    for (int j = 0; j < count(m); ++j) {
        const int anc = ancestor(m, j, d);
        while (filled <= anc) first[static_cast<size_t>(filled++)] = j;
    }
    made[d][m] = true;
}

int SentenceIndex::find(int level, const TreeElm* e, int hint) const {
    if (level < 0 || level >= kLevels) return -1;
    const std::vector<TreeElm*>& v = nodes[level];
    // The walk asks for the node after the last one, or for the same one
    // again when a printer was added twice.
    for (int h : {hint, hint - 1})
        if (h >= 0 && h < count(level) && v[static_cast<size_t>(h)] == e) return h;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == e) return static_cast<int>(i);
    return -1;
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
    if (m >= kLevels) return kNoLast;
    const int first = firstBelow(level, m, i);
    const int last = firstBelow(level, m, i + 1) - 1;
    if (last < 0) return kNoLast;
    if (first >= count(m)) return kLevelEmpty;
    if (last >= first) return last - first + 1;
    return count(m) - first - TreeElm::NOT_MET;
}

int SentenceIndex::before(int level, int i, int k) const {
    if (at(level, i) == nullptr) return -1;
    if (k <= 0) return 0;
    const int d = level - k;
    if (d < 0) return -1;
    return i - firstBelow(d, level, ancestor(level, i, d));
}

int SentenceIndex::after(int level, int i, int k) const {
    if (at(level, i) == nullptr) return -1;
    if (k <= 0) return 0;
    const int d = level - k;
    if (d < 0) return -1;
    return firstBelow(d, level, ancestor(level, i, d) + 1) - 1 - i;
}
