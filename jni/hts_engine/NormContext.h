#ifndef NORMCONTEXT_H
#define NORMCONTEXT_H

#include <cstddef>
#include <string>

#include "NormTable.h"
#include "ex_ctype.h"

class Lexicon;
class LispAna;

// What the readers of the text normalizer share while they read one item:
// the text and where the given piece of it ends, the output, what the items
// before said about the next one, and the lexicon.  Every reader looks past
// the piece only through at(), which marks the item as starved when the text
// may still go on, so that TextNormalizer reads it again with more.
class NormContext {
public:
    // What the next item may depend on; saved and restored around an item
    // that had to wait for more text.
    struct State {
        unsigned char lastIn = 0;  /* last byte consumed, 0 at the start of the text */
        unsigned char lastOut = 0; /* last byte written, 0 before any */
        bool afterNumber = false;  /* the last item other than white space was a number */
        bool afterKell = false;    /* the last item other than white space was the word "kell" */
        bool afterPhone = false;   /* the last such item was "tel", "telefon..." or a calling code (+372) */
        bool needSpace = false;    /* words were written last: a word byte copied next is kept apart */
        bool afterStreet = false;  /* the last such item was a street word: a house number follows */
        bool afterVersion = false; /* the last such item was "versioon...": its number keeps its dots */
        bool afterName = false;    /* the last such item was a Capitalised word (Peeter) */
        bool afterCaps = false;    /* the last such item was a word of two or more capitals */
    };

    // A number as written: integer digits (with group spaces) and an optional fraction.
    struct Value {
        const char* ib = nullptr; /* first integer digit */
        const char* ie = nullptr; /* end of the integer digits */
        const char* fb = nullptr; /* first fraction digit, null without a fraction */
        const char* fe = nullptr; /* end of the fraction digits */
    };

    /* at: the byte at q, or -1 past the end (then, without final, the item is starved) */
    int at(const char* q) {
        if (q < end) return static_cast<unsigned char>(*q);
        if (!final) starved = true;
        return -1;
    }
    /* skipBlanks: the first byte from q on that is no blank (no white space at all when newlines) */
    const char* skipBlanks(const char* q, bool newlines);
    /* skipBlanksAndMarks: the first byte from q on that is neither white space nor part of a mark "#M#id#" */
    const char* skipBlanksAndMarks(const char* q);
    /* emit: writes words, kept apart by a space from a word written before */
    void emit(const std::string& words);
    /* emit: the same for a NUL-terminated reading */
    void emit(const char* words);
    /* copy: writes [b, e) as it is, kept apart from words written just before */
    void copy(const char* b, const char* e);
    /* sayInteger: appends the integer part of v to words, its group spaces dropped ("2 500" is one number) */
    void sayInteger(const Value& v);

    /* isDigit, isUpper, isLower, isLetter: the byte c (-1 past the end) is one; letters as NormTable::letterClass */
    static bool isDigit(int c) { return c >= '0' && c <= '9'; }
    // Inline: every byte of every word is looked at.
    static bool isUpper(int c) {
        return c >= 0 && (NormTable::letterClass(static_cast<unsigned char>(c)) & NormTable::Upper);
    }
    static bool isLower(int c) {
        return c >= 0 && (NormTable::letterClass(static_cast<unsigned char>(c)) & NormTable::Lower);
    }
    static bool isLetter(int c) { return c >= 0 && NormTable::letterClass(static_cast<unsigned char>(c)) != 0; }
    /* isAsciiAlnum: c is an ASCII letter or digit */
    static bool isAsciiAlnum(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c); }
    /* isBlank: a space inside one phrase: between digit groups, a number and its unit (0xA0 the no-break space) */
    static bool isBlank(int c) { return c == ' ' || c == '\t' || c == 0xA0; }
    /* isSpace: any white space */
    static bool isSpace(int c) { return isBlank(c) || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
    /* isVowel: c is a vowel letter, y included, in either case */
    static bool isVowel(unsigned char c);
    /* toLower: the Latin-9 lower case of c */
    static unsigned char toLower(unsigned char c) { return ex_ctype::iso15lower[c]; }
    /* respell: appends the letters [b, e) in the Estonian spelling (c as k or ts, w as v, \351 as e) */
    static void respell(const char* b, const char* e, std::string& out);
    /* twoDigits: the value of the few digits [b, e) */
    static int twoDigits(const char* b, const char* e);

    State st;
    const char* end = nullptr;  /* end of the text given to normalize */
    bool final = true;          /* the text ends at end */
    bool starved = false;       /* the current item looked past end before the text ended */
    bool kellBefore = false;    /* the item being read follows the word "kell" */
    bool phoneBefore = false;   /* the item being read follows a word for a telephone or a calling code */
    bool streetBefore = false;  /* the item being read follows a street word */
    bool versionBefore = false; /* the item being read follows "versioon..." */
    bool nameBefore = false;    /* the item being read follows a Capitalised word */
    bool capsBefore = false;    /* the item being read follows a word of capitals */
    /* unitBefore: a currency sign read before the number being read ($5) */
    const NormEntry* unitBefore = nullptr;
    std::string* out = nullptr;       /* where normalize writes, during the call */
    std::string words;                /* scratch for the readings of one item */
    std::string lower;                /* scratch for a lower-cased word */
    const Lexicon* lexicon = nullptr; /* the language data: abbreviations, units, symbols, names, nouns */
    LispAna* ana = nullptr;           /* the morphological analyser; null: no word is known to it */
};

#endif
