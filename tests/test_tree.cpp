// Level walks and counts of the tree base, on small hand-built trees.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CountCondition.h"
#include "TreeElm.h"

namespace {

// A node that records its own destruction, so the test can see that every
// node is deleted exactly once.
class Node : public TreeElm {
public:
    Node(const std::string& name, std::map<std::string, int>* deaths) : name(name), deaths(deaths) {}
    ~Node() override { ++(*deaths)[name]; }
    std::string toString() override { return name; }

private:
    std::string name;
    std::map<std::string, int>* deaths;
};

CountCondition* cc() {
    return &CountCondition::cc;
}

// R
// +- A
// |  +- a1: x1 x2
// |  +- a2            (no children)
// +- B                (no children)
// +- C
//    +- c1: x3 x4 x5
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = new Node("R", &deaths);
        A = add(root, "A");
        a1 = add(A, "a1");
        x1 = add(a1, "x1");
        x2 = add(a1, "x2");
        a2 = add(A, "a2");
        B = add(root, "B");
        C = add(root, "C");
        c1 = add(C, "c1");
        x3 = add(c1, "x3");
        x4 = add(c1, "x4");
        x5 = add(c1, "x5");
    }
    void TearDown() override { delete root; }

    TreeElm* add(TreeElm* parent, const std::string& name) {
        TreeElm* n = new Node(name, &deaths);
        parent->addChild(n);
        return n;
    }

    std::map<std::string, int> deaths;
    TreeElm* root = nullptr;
    TreeElm *A, *a1, *x1, *x2, *a2, *B, *C, *c1, *x3, *x4, *x5;
};

std::string nameOf(TreeElm* e) {
    return e == nullptr ? "null" : e->toString();
}

}  // namespace

TEST(TreeEmpty, RootWithoutChildren) {
    std::map<std::string, int> deaths;
    Node root("R", &deaths);
    EXPECT_EQ(nullptr, root.getFirstChild());
    EXPECT_EQ(nullptr, root.getLastChild());
    EXPECT_EQ(nullptr, root.getParent());
    EXPECT_EQ(nullptr, root.getNext());
    EXPECT_EQ(nullptr, root.getPrevious());
    EXPECT_EQ(nullptr, root.getLevelNext());
    EXPECT_EQ(nullptr, root.getLevelPrevious());
    EXPECT_EQ(nullptr, root.getLevelLastChild(1));
    EXPECT_EQ(&root, root.getLevelLastChild(0));
    EXPECT_EQ(&root, root.getLevelLastChild(-3));
    EXPECT_EQ(-44, root.countChildrenFromLevel(1, cc()));
    EXPECT_EQ(0, root.countChildrenFromLevel(0, cc()));
    EXPECT_EQ(0, root.LCountToR(&root, cc()));
    EXPECT_EQ(-1000000, root.LCountToR(nullptr, cc()));
    EXPECT_EQ(" -NaV- ", root.TreeElm::toString());
}

TEST_F(TreeTest, SiblingsAndParents) {
    EXPECT_EQ(root, A->getParent());
    EXPECT_EQ(A, root->getFirstChild());
    EXPECT_EQ(C, root->getLastChild());
    EXPECT_EQ(B, A->getNext());
    EXPECT_EQ(nullptr, C->getNext());
    EXPECT_EQ(nullptr, A->getPrevious());
    EXPECT_EQ(A, B->getPrevious());
    EXPECT_EQ(nullptr, x5->getNext());
    EXPECT_EQ(nullptr, x3->getPrevious());
}

TEST_F(TreeTest, LevelWalksCrossParentsAndSkipChildlessNodes) {
    struct Case {
        TreeElm* from;
        std::string next, previous;
    };
    const Case cases[] = {
        {A, "B", "null"}, {B, "C", "A"},      {C, "null", "B"},       {a1, "a2", "null"},
        {a2, "c1", "a1"}, {c1, "null", "a2"}, {x1, "x2", "null"},     {x2, "x3", "x1"},
        {x3, "x4", "x2"}, {x5, "null", "x4"}, {root, "null", "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.next, nameOf(c.from->getLevelNext())) << nameOf(c.from);
        EXPECT_EQ(c.previous, nameOf(c.from->getLevelPrevious())) << nameOf(c.from);
    }
}

TEST_F(TreeTest, LevelLastChild) {
    EXPECT_EQ("C", nameOf(root->getLevelLastChild(1)));
    EXPECT_EQ("c1", nameOf(root->getLevelLastChild(2)));
    EXPECT_EQ("x5", nameOf(root->getLevelLastChild(3)));
    EXPECT_EQ("null", nameOf(root->getLevelLastChild(4)));
    EXPECT_EQ("a2", nameOf(A->getLevelLastChild(1)));
    // a2 has no children: the descent falls back to a1's last child.
    EXPECT_EQ("x2", nameOf(A->getLevelLastChild(2)));
    // B has none: the descent runs backwards outside B.
    EXPECT_EQ("a2", nameOf(B->getLevelLastChild(1)));
}

TEST_F(TreeTest, ChildCounts) {
    struct Case {
        TreeElm* node;
        int levels;
        int expected;
    };
    const Case cases[] = {
        {root, 1, 2},
        {root, 2, 2},
        {root, 3, 4},
        {A, 1, 1},
        {A, 2, 1},
        {c1, 1, 2},
        {a1, 1, 1},
        {x1, 0, 0},
        {root, 4, -44},    // deeper than the tree
        {x1, 1, -44},      // nothing before or below x1
        {B, 1, -1000000},  // the descents leave B on opposite sides: c1 walks off the end
        // a2 has no x below it: the last x is found backwards (x2), the first
        // forwards (x3), and x3 walks to x5 without meeting x2.
        {a2, 1, 2 - 1000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.node->countChildrenFromLevel(c.levels, cc())) << nameOf(c.node) << " " << c.levels;
}

TEST(TreeDescent, RunsOutOfALevel) {
    std::map<std::string, int> deaths;
    // R: A(a1) B()  -- B is the last node of its level and has no children.
    Node root("R", &deaths);
    TreeElm* A = new Node("A", &deaths);
    TreeElm* B = new Node("B", &deaths);
    root.addChild(A);
    root.addChild(B);
    TreeElm* a1 = new Node("a1", &deaths);
    A->addChild(a1);
    EXPECT_EQ(-15, B->countChildrenFromLevel(1, cc()));
    EXPECT_EQ(-15, B->LCountDownToR(1, a1, cc()));
    EXPECT_EQ(-15, root.LCountDownToR(3, a1, cc()));
    EXPECT_EQ(-15, root.RCountDownToR(3, a1, cc()));
    EXPECT_EQ(0, root.LCountDownToR(1, A, cc()));
    EXPECT_EQ(1, root.RCountDownToR(1, A, cc()));
}

TEST_F(TreeTest, PositionsInsideAncestors) {
    struct Case {
        TreeElm* node;
        int levels;
        int before, after;
    };
    const Case cases[] = {
        {x1, 1, 0, 1}, {x2, 1, 1, 0}, {x3, 1, 0, 2}, {x4, 1, 1, 1},   {x5, 1, 2, 0},   {x4, 2, 1, 1},   {x4, 3, 3, 1},
        {a2, 2, 1, 1}, {B, 1, 1, 1},  {A, 1, 0, 2},  {root, 0, 0, 0}, {x4, 4, -1, -1}, {x4, 6, -1, -1}, {A, 2, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.before, c.node->countLevelForNthPaarent(c.levels, cc())) << nameOf(c.node) << " " << c.levels;
        EXPECT_EQ(c.after, c.node->countLevelForNthPaarentFromEnd(c.levels, cc())) << nameOf(c.node) << " " << c.levels;
    }
}

TEST_F(TreeTest, WalksThatNeverMeetTheirEnd) {
    EXPECT_EQ(0, x3->LCountToR(x3, cc()));
    EXPECT_EQ(0, x3->RCountToR(x3, cc()));
    EXPECT_EQ(3, x1->LCountToR(x4, cc()));
    EXPECT_EQ(3, x4->RCountToR(x1, cc()));
    // Towards a node behind it: counts up to, not including, the level's last node.
    EXPECT_EQ(2 - 1000000, x3->LCountToR(x1, cc()));
    EXPECT_EQ(-1000000, x5->LCountToR(x1, cc()));
    EXPECT_EQ(1 - 1000000, x2->RCountToR(x5, cc()));
    EXPECT_EQ(-1000000, x1->RCountToR(x5, cc()));
    // A null end point is never met either.
    EXPECT_EQ(4 - 1000000, x1->LCountToR(nullptr, cc()));
}

TEST_F(TreeTest, ClimbAndDescend) {
    EXPECT_EQ(-1, x1->LCountUpToR(4, 0, x1, cc()));
    EXPECT_EQ(-1, x1->RCountUpToR(4, 0, x1, cc()));
    // Starting count already at the target level: no climb, descend count levels.
    EXPECT_EQ(4, root->LCountUpToR(3, 3, x5, cc()));
    EXPECT_EQ(4, root->RCountUpToR(3, 3, x1, cc()));
}

TEST_F(TreeTest, DeleteAllChildrenThenReuse) {
    root->deleteAllChildren();
    for (const char* n : {"A", "a1", "x1", "x2", "a2", "B", "C", "c1", "x3", "x4", "x5"}) EXPECT_EQ(1, deaths[n]) << n;
    EXPECT_EQ(0, deaths["R"]);
    EXPECT_EQ(nullptr, root->getFirstChild());
    EXPECT_EQ(-44, root->countChildrenFromLevel(1, cc()));

    TreeElm* d = add(root, "D");
    TreeElm* e = add(root, "E");
    EXPECT_EQ(d, root->getFirstChild());
    EXPECT_EQ(e, d->getNext());
    EXPECT_EQ(d, e->getPrevious());
    EXPECT_EQ(1, root->countChildrenFromLevel(1, cc()));
}

TEST(TreeOwnership, DestroyingTheRootDeletesEveryNodeOnce) {
    std::map<std::string, int> deaths;
    TreeElm* root = new Node("R", &deaths);
    TreeElm* prev = root;
    for (int depth = 0; depth < 5; ++depth) {
        for (int i = 0; i < 3; ++i) prev->addChild(new Node(std::to_string(depth) + "." + std::to_string(i), &deaths));
        prev = prev->getLastChild();
    }
    delete root;
    EXPECT_EQ(16u, deaths.size());
    for (const auto& d : deaths) EXPECT_EQ(1, d.second) << d.first;
}
