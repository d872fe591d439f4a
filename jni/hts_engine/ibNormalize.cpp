#include "ibNormalize.h"

#include <algorithm>

size_t ibNormalize::workSize(int innerSize) const {
    return 2 * static_cast<size_t>(std::max(innerSize, 0)) + BUFSIZE;
}

void ibNormalize::filter(const char* b, const char* e, bool final, std::string& out) {
    if (final) {
        norm.normalize(raw.data(), raw.data() + raw.size(), true, out);
        raw.clear();
        norm.reset();
        return;
    }
    raw.append(b, static_cast<size_t>(e - b));
    size_t used = norm.normalize(raw.data(), raw.data() + raw.size(), false, out);
    // An item this long is no number or abbreviation that more text could
    // change much (a digit string is read digit by digit anyway).
    if (used == 0 && raw.size() > HOLD_MAX) used = norm.normalize(raw.data(), raw.data() + raw.size(), true, out);
    raw.erase(0, used);
}
