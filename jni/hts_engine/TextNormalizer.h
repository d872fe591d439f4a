#ifndef TEXTNORMALIZER_H
#define TEXTNORMALIZER_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "Lexicon.h"
#include "NumberSpeller.h"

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

    /* setLexicon: reads with lex (not owned; null: the built-in lexicon), from the next item on */
    void setLexicon(const Lexicon* lex);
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
    int at(const char* q);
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

    /* item: reads one item at p (white space, number, word, mark, sign, symbol or other bytes); returns its end */
    const char* item(const char* p);
    /* foreignName: a foreign or brand name of the lexicon at the word [p, q), with an ending after it; null when none
     */
    const char* foreignName(const char* p, const char* q);
    /* sayName: name with the ending [b, e) (none when b == e) */
    void sayName(const Lexicon::Name& name, const char* b, const char* e);
    /* lone: the name of the character c that stands alone on its line or in its text */
    void lone(unsigned char c);
    /* capitals: a word of capitals [p, q): words, spelled letters or a Roman numeral; the end of what it read */
    const char* capitals(const char* p, const char* q);
    /* roman: the value of the Roman numeral [p, q) (canonical, upper case), 0 when it is none */
    static unsigned roman(const char* p, const char* q);
    /* spell: the letters [b, e) by their names */
    void spell(const char* b, const char* e);
    /* nounCase: the case of the lower-case word at w that a number before it agrees with (after a cardinal: only
     * clear endings, and none that a nominative after "\374ks" may have when one; after a unit also a
     * postposition itself); false when the word shows none */
    bool nounCase(const char* w, bool afterCardinal, bool one, bool unit, NumberSpeller::Case& c, bool& plural);
    /* keepsNominative: the lower-case noun ends in a nominative the tables or the lexicon know (aasta, kongress) */
    bool keepsNominative(const std::string& noun) const;
    /* bareEndingIsCase: the lower-case noun's last letter ("-l", "-s") is its case ending, not part of a nominative */
    bool bareEndingIsCase(const std::string& noun);
    /* takesOrdinalAt: the word at w is a noun a Roman numeral before it is an ordinal of (kongress, liiga) */
    bool takesOrdinalAt(const char* w);
    /* ending: the case ending or compound word after a number [q, ...) ("-le", "ndatel", "-aastane") read with n;
     * null when there is none */
    const char* ending(const char* q, uint64_t n, const NormEntry* unit);
    /* fraction: "1/3" at p as a fraction; null when it is none */
    const char* fraction(const char* p);
    /* mark: an utterance-identifier mark copied whole, or a lone "#" */
    const char* mark(const char* p);
    /* sign: "-" or "+" as a sign, a spaced minus, a range dash, "pluss", or copied */
    const char* sign(const char* p);
    /* word: an address, an abbreviation, or a word in Estonian spelling */
    const char* word(const char* p);
    /* address: reads a web or mail address starting at p part by part; null when there is none */
    const char* address(const char* p);
    /* number: a number with what follows it (range, unit, ordinal dot); signWord is read first when given */
    const char* number(const char* p, const char* signWord);
    /* digitGroups: digit groups joined by single blanks that are no thousands ("6612 3456", "53 44 22 11"), read as a
     * telephone number; null when they are none */
    const char* digitGroups(const char* p);
    /* phone: digit groups joined by blanks or hyphens at p, digit by digit */
    const char* phone(const char* p);
    /* dateOrTime: a date or clock time at p into words; null when the number is neither */
    const char* dateOrTime(const char* p);
    /* ordinal: v before its dot as an ordinal in the case of the next word; the end of what it read, or null */
    const char* ordinal(const char* dot, const Value& v);
    /* readValue: the number at q (digit groups, with a decimal part when decimal); q moves past it */
    Value readValue(const char*& q, bool decimal);
    /* yearNoun: the word at w, already read whole, makes a number before it a year (aastal) */
    bool yearNoun(const char* w);
    /* integer: the integer v without a fraction as n; false when it has a leading zero or is above MAX */
    static bool integer(const Value& v, uint64_t& n);
    /* sayValue: v into words, followed by unit (null: none) in the form the number calls for */
    void sayValue(const Value& v, const NormEntry* unit);
    /* sayInteger: the integer part of v into words */
    void sayInteger(const Value& v);
    /* sayPart: the digit string [b, e) into words as an amount */
    void sayPart(const char* b, const char* e);

    State st;
    const Lexicon* lexicon;     /* the language data: abbreviations, units, symbols, names, nouns */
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
    std::string* out = nullptr; /* where normalize writes, during the call */
    std::string words;          /* scratch for the readings of one item */
    std::string lower;          /* scratch for a lower-cased word */
};

#endif
