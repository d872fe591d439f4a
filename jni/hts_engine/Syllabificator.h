#ifndef SYLLABIFICATOR_H
#define SYLLABIFICATOR_H

#include "LispAna.h"

class Word;

// Orthographic syllabification: one left-to-right pass of a small state
// machine over the letters of a word.  Keeps no state between calls.
class Syllabificator {
public:
    /* syllabify: appends the syllables of the NUL-terminated in to word (each gets stIn); stops at a non-letter;
     * returns 0 */
    static int syllabify(const char* in, stemData& stIn, Word* word);
};

#endif
