#ifndef ABBREVIATIONREADER_H
#define ABBREVIATIONREADER_H

#include "Lexicon.h"
#include "NormContext.h"

// The words the lexicon reads: abbreviations (jne, dr., s.t) with what their
// dot means, and foreign or brand names with an ending after them.
class AbbreviationReader {
public:
    /* AbbreviationReader: reads with cx (not owned) */
    explicit AbbreviationReader(NormContext& cx) : cx(cx) {}

    /* abbreviation: the abbreviation at the word [p, q) and its dot unless that ends the sentence; null when none */
    const char* abbreviation(const char* p, const char* q);
    /* name: a foreign or brand name at the word [p, q), with an ending after it; null when none */
    const char* name(const char* p, const char* q);

private:
    /* sayName: name with the ending [b, e) (none when b == e) */
    void sayName(const Lexicon::Name& name, const char* b, const char* e);

    NormContext& cx;
};

#endif
