#ifndef SAYAS_H
#define SAYAS_H

#include <string>

// The readings of SSML's say-as, also those an Android app's TtsSpans map
// to: a text rewritten into one the front end reads as the interpretation
// means (digit by digit, as a date, as an ordinal ...).  It parses nothing,
// so the Android build, which has no XML parser, has it too.
class SayAs {
public:
    /* read: text (Latin-9) as the interpretation interpretAs reads it: "characters" or "spell-out", "digits",
     * "telephone", "date" (format: the order of its parts, such as "dmy"; may be null), "cardinal", "ordinal"; an
     * interpretation it does not know leaves text as it is */
    static std::string read(const std::string& text, const std::string& interpretAs, const char* format);
};

#endif
