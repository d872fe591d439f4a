#ifndef REQUESTSETTINGS_H
#define REQUESTSETTINGS_H

#include "PunctuationReader.h"

// Every setting a request runs with, taken once when it begins.  A setting
// changed while a request runs (from another thread, or from the request's
// own audio callback) leaves that request as it began and applies from the
// next one; an SSML segment's prosody scales these values, not the live ones.
struct RequestSettings {
    int rate = 100;               // percent, 25..400
    int pitch = 100;              // percent, 25..400
    int volume = 100;             // percent, 0..200 (0 silence)
    bool normalize = true;        // numbers, symbols and abbreviations read aloud
    bool phraseStreaming = true;  // sentences made piece by piece, cut at their pauses
    PunctuationReader::Marks punctuation = 0;  // the marks read aloud by name (none)
};

#endif
