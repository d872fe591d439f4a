#ifndef ADDRESSREADER_H
#define ADDRESSREADER_H

#include "NormContext.h"

// Web and mail addresses (www.neti.ee, mari@neti.ee, https://a.ee/x?id=7),
// read part by part: words, letters of parts without a vowel, digits and
// the names of the marks between them.
class AddressReader {
public:
    /* AddressReader: reads with cx (not owned) */
    explicit AddressReader(NormContext& cx) : cx(cx) {}

    /* read: the address starting at p; its end, or null when there is none */
    const char* read(const char* p);

private:
    NormContext& cx;
};

#endif
