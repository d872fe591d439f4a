#ifndef TREEELM_H
#define TREEELM_H

#include <list>
#include <string>

class TreeElm;
class CountCondition;

/* TreeElmIt: position in a children list; stays valid while siblings are added */
typedef std::list<TreeElm*>::iterator TreeElmIt;

// One node of the six-level sentence tree (utterance > phrase > token > word
// > syllable > phoneme).  A node owns its children, knows its parent and its
// place among its siblings, walks its own level across parent borders and
// counts nodes of one level between two points.  Counts that cannot be made
// come back negative: -1 (too few ancestors), -15 (a level of the descent is
// empty), -44 (no last node to count to) or the partial count minus 1000000
// (the walk never met its end point).
class TreeElm {
public:
    // Level distances; every node class defines its own set.  These are
    // never defined, so using the base's set fails to link.
    static const int toUtterance;
    static const int toPhrase;
    static const int toToken;
    static const int toWord;
    static const int toSyllable;
    static const int toPhoneme;

    // The negative answers of the counts (see above); the label lines carry
    // them, so every count that stands in for these walks must give the same.
    /* NOT_MET: subtracted from a partial count whose walk never met its end point */
    static constexpr int NOT_MET = 1000000;
    /* LEVEL_EMPTY: a level of the descent is empty */
    static constexpr int LEVEL_EMPTY = -15;
    /* NO_LAST: no last node to count to */
    static constexpr int NO_LAST = -44;

    /* TreeElm: no children, no parent */
    TreeElm();
    /* ~TreeElm: deletes the whole subtree (deleteAllChildren) */
    virtual ~TreeElm();

    /* getEndIterator: end of this node's children list */
    virtual TreeElmIt getEndIterator();
    /* toString: the node's text; the base gives " -NaV- " */
    virtual std::string toString();
    /* addChild: appends in (heap node, ownership passes to this node) and tells it its parent and position */
    virtual void addChild(TreeElm* in);
    /* deleteAllChildren: deletes every child subtree in list order and empties the list; the node itself stays */
    virtual void deleteAllChildren();
    /* setParentPos: records the parent and the position in the parent's list */
    virtual void setParentPos(TreeElm* const& MyParent, TreeElmIt PIParent);

    /* getParent: the parent, null for the root or a detached node */
    TreeElm* getParent();
    /* getFirstChild: first child, null if none */
    TreeElm* getFirstChild();
    /* getLastChild: last child, null if none */
    TreeElm* getLastChild();
    /* getNext: next sibling, null if last or detached */
    TreeElm* getNext();
    /* getPrevious: previous sibling, null if first or detached */
    TreeElm* getPrevious();
    /* getLevelNext: next node of this level in document order, across parent borders; null at the end */
    TreeElm* getLevelNext();
    /* getLevelPrevious: previous node of this level in document order, across parent borders; null at the start */
    TreeElm* getLevelPrevious();
    /* getLevelLastChild: last node count levels below (this when count <= 0); null if there is none */
    TreeElm* getLevelLastChild(int count);

    /* LCountToR: accepted nodes walking forward from this (inclusive) to endElement (exclusive) */
    int LCountToR(TreeElm* endElement, CountCondition* cc);
    /* RCountToR: accepted nodes walking backward from this (inclusive) to endElement (exclusive) */
    int RCountToR(TreeElm* endElement, CountCondition* cc);
    /* LCountDownToR: descends count levels by first children, then LCountToR; -15 if a level runs out */
    int LCountDownToR(int count, TreeElm* endElement, CountCondition* cc);
    /* RCountDownToR: descends count levels by last children, then RCountToR; -15 if a level runs out */
    int RCountDownToR(int count, TreeElm* endElement, CountCondition* cc);
    /* LCountUpToR: climbs from level count to numberOfLevels, then LCountDownToR; -1 without enough ancestors */
    int LCountUpToR(int numberOfLevels, int count, TreeElm* endElement, CountCondition* cc);
    /* RCountUpToR: climbs from level count to numberOfLevels, then RCountDownToR; -1 without enough ancestors */
    int RCountUpToR(int numberOfLevels, int count, TreeElm* endElement, CountCondition* cc);
    /* countLevelForNthPaarent: accepted nodes of this level before this one inside the ancestor num_levels up */
    int countLevelForNthPaarent(int num_levels, CountCondition* cc);
    /* countLevelForNthPaarentFromEnd: accepted nodes of this level after this one inside the ancestor numLevels up */
    int countLevelForNthPaarentFromEnd(int numLevels, CountCondition* cc);
    /* countChildrenFromLevel: accepted nodes numLevels below, first up to but not including the last; -44 if none */
    int countChildrenFromLevel(int numLevels, CountCondition* cc);

protected:
    TreeElm* parentElement;
    TreeElmIt PosInParent;  // meaningful only while parentElement is set
    std::list<TreeElm*> TreeElms;

private:
    TreeElm(const TreeElm&) = delete;
    TreeElm& operator=(const TreeElm&) = delete;
};

#endif
