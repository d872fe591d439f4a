#ifndef COUNTCONDITION_H
#define COUNTCONDITION_H

class TreeElm;

// The predicate of every tree count: decides whether a node is counted.
// This one counts every node; a subclass could count selectively.
class CountCondition {
public:
    virtual ~CountCondition() = default;
    /* testCount: whether the node is counted; always true here */
    virtual bool testCount(TreeElm* elm);

    /* cc: the shared instance every feature query passes */
    static CountCondition cc;
};

#endif
