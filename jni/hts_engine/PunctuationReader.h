#ifndef PUNCTUATIONREADER_H
#define PUNCTUATIONREADER_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "SpanMap.h"

// Reads punctuation marks aloud, as a screen reader's punctuation level asks:
// the name of each chosen mark (its CLDR name from UnicodeNames) is said
// before it, and the mark itself stays, so that "." "!" "?" still end the
// sentence and "," ":" still open a phrase.  It works on normalized Latin-9
// text, where a mark that is part of a number, time or address has already
// become words; marks "#M#id#" pass whole.  The text may come in pieces.
class PunctuationReader {
public:
    /* Level: speech-dispatcher's punctuation levels, each reading more marks than the one before */
    enum class Level { none, some, most, all };
    /* Marks: a set of readable marks, one bit per mark of the table; fits an atomic setting */
    using Marks = uint64_t;

    /* marksOf: the marks a level reads: none no mark; some the symbols (# $ % & * + / < = > @ \ ^ _ | ~, currency
     * signs, § © ® ° ± × ÷ ...); most these and the brackets, quotes, dashes, ";" and ":"; all every mark, "." "," "!"
     * "?" and "'" too */
    static Marks marksOf(Level level);
    /* marksOf: the readable marks among the Latin-9 bytes [b, e); *others (may be null) gets how many bytes are no
     * readable mark (letters, digits, white space) and were left out */
    static Marks marksOf(const char* b, const char* e, size_t* others = nullptr);
    /* levelOf: the level named name ("none", "some", "most", "all", any case); false when it names none */
    static bool levelOf(const char* name, Level& level);
    /* readable: the Latin-9 byte c is a mark that a set can hold (every such mark has a name) */
    static bool readable(unsigned char c);

    /* PunctuationReader: reads the marks of the set marks; with none the text passes unchanged */
    explicit PunctuationReader(Marks marks);

    /* read: appends the reading of [b, e) to out (which may be a fresh string each time); the end of it that may still be part of a mark "#M#id#" or a run of
     * dots is kept for the next call */
    void read(const char* b, const char* e, std::string& out);
    /* setSpans: the map fed with each mark's reading and the bytes it was read from (not owned; null: none) */
    void setSpans(SpanMap* map) { spans = map; }
    /* finish: appends what was kept, as the end of the text, and starts over */
    void finish(std::string& out);

private:
    /* process: reads pending from its start; without final it stops before a mark or dot run that may go on */
    void process(bool final, std::string& out);
    /* markLength: the length of the mark "#M#id#" at pending[at], 0 when there is none, -1 when more text is needed */
    int markLength(size_t at, bool final) const;
    /* say: the name of the mark cp, kept apart from the word before it */
    void say(char32_t cp, std::string& out);

    const Marks marks;
    std::string pending;       /* bytes not yet read */
    SpanMap* spans = nullptr;  /* fed mark by mark */
    unsigned char lastOut = 0; /* the last byte written, 0 at the start of the text */
    bool inEllipsis = false;   /* the last bytes read were the dots of "...", named once */
};

#endif
