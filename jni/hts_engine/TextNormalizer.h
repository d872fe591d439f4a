#ifndef TEXTNORMALIZER_H
#define TEXTNORMALIZER_H

#include <cstddef>
#include <string>

#include "AbbreviationReader.h"
#include "AddressReader.h"
#include "CharacterReader.h"
#include "DateTimeReader.h"
#include "Lexicon.h"
#include "NormContext.h"
#include "NounCase.h"
#include "NumberReader.h"
#include "SpanMap.h"
#include "UnitReader.h"

// Rewrites Latin-9 text so that the scanner receives words where the text
// has numbers, units, dates, times, symbols, abbreviations, addresses and
// letters outside the Estonian alphabet.  Everything else, marks "#M#id#"
// included, is copied byte for byte.  The text may come in pieces: an item
// whose reading depends on bytes not yet seen is left for the next call.
// This class cuts the text into items and hands each to the reader of its
// kind (numbers, dates and times, units and money, characters and acronyms,
// abbreviations and names, addresses), which all read from one NormContext.
class TextNormalizer {
public:
    /* TextNormalizer: at the start of a text, with the built-in lexicon */
    TextNormalizer();
    TextNormalizer(const TextNormalizer&) = delete;
    TextNormalizer& operator=(const TextNormalizer&) = delete;

    /* setLexicon: reads with lex (not owned; null: the built-in lexicon), from the next item on */
    void setLexicon(const Lexicon* lex);
    /* setAnalyser: reads with ana (not owned; null, the default: no word is known to the dictionaries), from the next
     * item on */
    void setAnalyser(LispAna* ana) { cx.ana = ana; }
    /* reset: forgets what was read, as at the start of a new text */
    void reset();
    /* setSpans: the map fed with each item's reading and the bytes it was read from (not owned; null: none) */
    void setSpans(SpanMap* map) { spans = map; }
    /* normalize: appends the reading of [b, e) to out and returns how many bytes it consumed; without final it stops
     * before an item that may go on after e (the caller passes those bytes again with more); with final, e ends the
     * text and everything is consumed */
    size_t normalize(const char* b, const char* e, bool final, std::string& out);

private:
    /* item: reads one item at p (white space, number, word, mark, sign, symbol or other bytes); returns its end */
    const char* item(const char* p);
    /* feedSpans: the item [p, q), read after the byte before, wrote o from mark on: one more run of spans */
    void feedSpans(unsigned char before, const char* p, const char* q, const std::string& o, size_t mark);
    /* mark: an utterance-identifier mark copied whole, or a lone "#" */
    const char* mark(const char* p);
    /* sign: "-" or "+" as a sign, a spaced minus, a range dash, "pluss", or copied */
    const char* sign(const char* p);
    /* word: an address, an abbreviation, a name, capitals, or a word in Estonian spelling */
    const char* word(const char* p);

    // The readers share the context; each holds it (and the readers it asks) by reference.
    NormContext cx;
    SpanMap* spans = nullptr;  /* fed item by item */
    NounCase cases;
    CharacterReader characters;
    AbbreviationReader abbreviations;
    AddressReader addresses;
    DateTimeReader dates;
    UnitReader units;
    NumberReader numbers;
};

#endif
