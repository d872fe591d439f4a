/*
 * Accepts every node without looking at it, null included.
 */
#include "CountCondition.h"

CountCondition CountCondition::cc;

bool CountCondition::testCount(TreeElm*) {
    return true;
}
