#include "CountCondition.h"

CountCondition CountCondition::cc;

CountCondition::~CountCondition() {}

bool CountCondition::testCount(TreeElm*) {
    return true;
}
