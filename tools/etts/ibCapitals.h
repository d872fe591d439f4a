#ifndef IBCAPITALS_H
#define IBCAPITALS_H

#include <string>

#include "ibFilter.h"

// The driver's capitals told, as eSpeak NG's -k tells them and sd_etts its
// cap_let_recogn: wraps another Latin-9 source, and a capital letter that
// stands alone on its line (a letter read alone, as a screen reader moves
// letter by letter) gets the word "suur" on a line of its own before it.
class ibCapitals : public ibFilter {
public:
    /* ibCapitals: reads from inner (not owned, must outlive this source) */
    explicit ibCapitals(InBuffer& inner) : ibFilter(inner) {}

protected:
    /* filter: [b, e) with "suur" before each lone capital; a capital at e that may be alone waits for the next block */
    void filter(const char* b, const char* e, bool final, std::string& out) override;

private:
    std::string held;          /* a capital at a line start, waiting for the byte after it */
    unsigned char last = '\n'; /* the byte before the next one; a line end at the start */
};

#endif
