/*
 * Keeps an ordered tree whose parents own their children, and counts elements along one depth of
 * it. Each child remembers its parent and its place in the parent's list, which gives the steps to
 * its siblings. The level steps build on these to cross from one parent to the next at equal
 * depth. The counting methods climb to an ancestor, descend to the first or last element of a
 * level, and walk from there to an end element, asking a CountCondition which elements count.
 */
#include "TreeElm.h"

#include "CountCondition.h"

// PosInParent means something only after addChild, so sibling steps test parentElement first.
TreeElm::TreeElm() : parentElement(nullptr) {}

TreeElm::~TreeElm() {
    deleteAllChildren();
}

TreeElmIt TreeElm::getEndIterator() {
    return TreeElms.end();
}

std::string TreeElm::toString() {
    return " -NaV- ";
}

// Takes ownership: the child must come from new and sit under one parent only. Its stored iterator
// must stay valid while siblings are appended.
void TreeElm::addChild(TreeElm* in) {
    TreeElms.push_back(in);
    TreeElmIt pos = TreeElms.end();
    --pos;
    in->setParentPos(this, pos);
}

// Deleting a child runs its own destructor, so the whole subtree goes. The emptied element can be
// filled again, as the tokenizer does between sentences.
void TreeElm::deleteAllChildren() {
    for (TreeElm* child : TreeElms) delete child;
    TreeElms.clear();
}

void TreeElm::setParentPos(TreeElm* const& MyParent, TreeElmIt PIParent) {
    parentElement = MyParent;
    PosInParent = PIParent;
}

TreeElm* TreeElm::getParent() {
    return parentElement;
}

TreeElm* TreeElm::getFirstChild() {
    return TreeElms.empty() ? nullptr : TreeElms.front();
}

TreeElm* TreeElm::getLastChild() {
    return TreeElms.empty() ? nullptr : TreeElms.back();
}

TreeElm* TreeElm::getNext() {
    if (parentElement == nullptr) return nullptr;
    TreeElmIt it = PosInParent;
    ++it;
    if (it == parentElement->getEndIterator()) return nullptr;
    return *it;
}

TreeElm* TreeElm::getPrevious() {
    if (parentElement == nullptr) return nullptr;
    // Tested before stepping back, since decrementing begin() is undefined.
    if (PosInParent == parentElement->TreeElms.begin()) return nullptr;
    TreeElmIt it = PosInParent;
    --it;
    return *it;
}

TreeElm* TreeElm::getLevelNext() {
    TreeElm* next = getNext();
    if (next != nullptr) return next;
    TreeElm* p = getParent();
    if (p == nullptr) return nullptr;
    // A parent-level node without children (a "," token for words) is
    // skipped: the search goes on with the node after it.
    for (;;) {
        p = p->getLevelNext();
        if (p == nullptr) return nullptr;
        TreeElm* first = p->getFirstChild();
        if (first != nullptr) return first;
    }
}

TreeElm* TreeElm::getLevelPrevious() {
    TreeElm* prev = getPrevious();
    if (prev != nullptr) return prev;
    TreeElm* p = getParent();
    if (p == nullptr) return nullptr;
    for (;;) {
        p = p->getLevelPrevious();
        if (p == nullptr) return nullptr;
        TreeElm* last = p->getLastChild();
        if (last != nullptr) return last;
    }
}

// Descends count levels by last children. A childless element gives way to the one before it on
// its level, which may lie under another parent.
TreeElm* TreeElm::getLevelLastChild(int count) {
    TreeElm* p = this;
    for (int i = 0; i < count; ++i) {
        TreeElm* q = p->getLastChild();
        while (q == nullptr) {
            p = p->getLevelPrevious();
            if (p == nullptr) return nullptr;
            q = p->getLastChild();
        }
        p = q;
    }
    return p;
}

// Counts from this element up to, but not including, endElement. If the level ends first, NOT_MET
// is subtracted from the count, and the level's last element is not tested.
int TreeElm::LCountToR(TreeElm* endElement, CountCondition* cc) {
    TreeElm* e = this;
    int n = 0;
    if (e == endElement) return 0;
    for (;;) {
        TreeElm* next = e->getLevelNext();
        if (next == nullptr) return n - NOT_MET;
        if (cc->testCount(e)) ++n;
        e = next;
        if (e == endElement) return n;
    }
}

int TreeElm::RCountToR(TreeElm* endElement, CountCondition* cc) {
    TreeElm* e = this;
    int n = 0;
    if (e == endElement) return 0;
    for (;;) {
        TreeElm* prev = e->getLevelPrevious();
        if (prev == nullptr) return n - NOT_MET;
        if (cc->testCount(e)) ++n;
        e = prev;
        if (e == endElement) return n;
    }
}

int TreeElm::LCountDownToR(int count, TreeElm* endElement, CountCondition* cc) {
    TreeElm* p = this;
    for (int i = 0; i < count; ++i) {
        TreeElm* q = p->getFirstChild();
        while (q == nullptr) {
            p = p->getLevelNext();
            if (p == nullptr) return LEVEL_EMPTY;
            q = p->getFirstChild();
        }
        p = q;
    }
    return p->LCountToR(endElement, cc);
}

int TreeElm::RCountDownToR(int count, TreeElm* endElement, CountCondition* cc) {
    TreeElm* p = this;
    for (int i = 0; i < count; ++i) {
        TreeElm* q = p->getLastChild();
        while (q == nullptr) {
            p = p->getLevelPrevious();
            if (p == nullptr) return LEVEL_EMPTY;
            q = p->getLastChild();
        }
        p = q;
    }
    return p->RCountToR(endElement, cc);
}

// With count 0 it climbs and descends equally far, landing on the first element of the starting
// level under that ancestor. For the third word of a token and one level, words one and two are
// tested, giving at most 2.
int TreeElm::LCountUpToR(int numberOfLevels, int count, TreeElm* endElement, CountCondition* cc) {
    TreeElm* p = this;
    while (count < numberOfLevels) {
        p = p->getParent();
        ++count;
        if (p == nullptr) return -1;
    }
    return p->LCountDownToR(count, endElement, cc);
}

int TreeElm::RCountUpToR(int numberOfLevels, int count, TreeElm* endElement, CountCondition* cc) {
    TreeElm* p = this;
    while (count < numberOfLevels) {
        p = p->getParent();
        ++count;
        if (p == nullptr) return -1;
    }
    return p->RCountDownToR(count, endElement, cc);
}

int TreeElm::countLevelForNthPaarent(int num_levels, CountCondition* cc) {
    return LCountUpToR(num_levels, 0, this, cc);
}

int TreeElm::countLevelForNthPaarentFromEnd(int numLevels, CountCondition* cc) {
    return RCountUpToR(numLevels, 0, this, cc);
}

// The last element is the end point and so is not counted: five children give at most 4.
int TreeElm::countChildrenFromLevel(int numLevels, CountCondition* cc) {
    TreeElm* last = getLevelLastChild(numLevels);
    if (last == nullptr) return NO_LAST;
    return LCountDownToR(numLevels, last, cc);
}
