#ifndef SPEECHSEGMENT_H
#define SPEECHSEGMENT_H

#include <cstddef>
#include <string>
#include <vector>

#include "SpanMap.h"

// One piece of a request read with the same prosody: a pause, then its text
// with the marks that stand in it.  Each segment's text is read as a text of
// its own, so a segment ends a sentence.
struct SpeechSegment {
    size_t pauseMs = 0;  // silence before the text, in milliseconds
    std::string text;    // Latin-9, read as a request's text is
    // Where each byte of text came from in the caller's text (UTF-8 bytes or
    // UTF-16 units); empty: the offsets of text itself.
    SpanMap spans;
    int rate = 100;      // percent of the set speech rate
    int pitch = 100;     // percent of the set pitch
    int volume = 100;    // percent of the set volume
    // The marks in order: each name (UTF-8, as given) with the byte of text
    // it stands before (text.size(): after the text).  A mark is reported
    // when the audio reaches the first sound of the token after it, or at the
    // end of the text when no token follows.
    std::vector<std::string> marks;
    std::vector<size_t> markAt;
};

#endif
