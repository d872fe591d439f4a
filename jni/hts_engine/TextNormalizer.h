#ifndef TEXTNORMALIZER_H
#define TEXTNORMALIZER_H

#include <cstddef>
#include <string>

struct NormEntry;

// Rewrites Latin-9 text so that the scanner receives words where the text
// has numbers, units, dates, times, symbols, abbreviations, addresses and
// letters outside the Estonian alphabet.  Everything else, marks "#M#id#"
// included, is copied byte for byte.  The text may come in pieces: an item
// whose reading depends on bytes not yet seen is left for the next call.
class TextNormalizer {
public:
    /* TextNormalizer: at the start of a text */
    TextNormalizer();

    /* reset: forgets what was read, as at the start of a new text */
    void reset();
    /* normalize: appends the reading of [b, e) to out and returns how many bytes it consumed; without final it stops
     * before an item that may go on after e (the caller passes those bytes again with more); with final, e ends the
     * text and everything is consumed */
    size_t normalize(const char* b, const char* e, bool final, std::string& out);

private:
    // What the next item may depend on; saved and restored around an item
    // that had to wait for more text.
    struct State {
        unsigned char lastIn = 0;  /* last byte consumed, 0 at the start of the text */
        unsigned char lastOut = 0; /* last byte written, 0 before any */
        bool afterNumber = false;  /* the last item other than white space was a number */
        bool afterKell = false;    /* the last item other than white space was the word "kell" */
        bool needSpace = false;    /* words were written last: a word byte copied next is kept apart */
    };

    // A number as written: integer digits (with group spaces) and an optional fraction.
    struct Value {
        const char* ib = nullptr;
        const char* ie = nullptr;
        const char* fb = nullptr;
        const char* fe = nullptr;
    };

    int at(const char* q);
    const char* skipBlanks(const char* q, bool newlines);
    void emit(const std::string& words);
    void emit(const char* words);
    void copy(const char* b, const char* e);

    const char* item(const char* p);
    const char* mark(const char* p);
    const char* sign(const char* p);
    const char* word(const char* p);
    const char* address(const char* p);
    const char* number(const char* p, const char* signWord);
    const char* dateOrTime(const char* p);
    const char* ordinal(const char* dot, const Value& v);
    Value readValue(const char*& q, bool decimal);
    void sayValue(const Value& v, const NormEntry* unit);
    void sayInteger(const Value& v);
    void sayPart(const char* b, const char* e);

    State st;
    const char* end = nullptr;
    bool final = true;
    bool starved = false;
    bool kellBefore = false; /* the item being read follows the word "kell" */
    std::string* out = nullptr;
    std::string words; /* scratch for the readings of one item */
    std::string lower; /* scratch for a lower-cased word */
};

#endif
