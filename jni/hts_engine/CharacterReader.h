#ifndef CHARACTERREADER_H
#define CHARACTERREADER_H

#include "NormContext.h"

class NounCase;

// Characters and words of capitals: a character alone by its name, letters
// by their names, acronyms spelled or said as words, and Roman numerals.
class CharacterReader {
public:
    /* CharacterReader: reads with cx and the case of the next word from cases (neither owned) */
    CharacterReader(NormContext& cx, NounCase& cases) : cx(cx), cases(cases) {}

    /* lone: the name of the character c that stands alone on its line or in its text */
    void lone(unsigned char c);
    /* spell: the letters [b, e) by their names */
    void spell(const char* b, const char* e);
    /* capitals: a word of capitals [p, q): words, spelled letters or a Roman numeral; the end of what it read, null
     * when it is to be read as a word */
    const char* capitals(const char* p, const char* q);
    /* roman: the value of the Roman numeral [p, q) (canonical, upper case), 0 when it is none */
    static unsigned roman(const char* p, const char* q);

private:
    NormContext& cx;
    NounCase& cases;
};

#endif
