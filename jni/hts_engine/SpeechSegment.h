#ifndef SPEECHSEGMENT_H
#define SPEECHSEGMENT_H

#include <cstddef>
#include <string>
#include <vector>

// One piece of a request read with the same prosody: its text, then a pause,
// then the marks that follow it.  Each segment's text is read as a text of
// its own, so a segment ends a sentence.
struct SpeechSegment {
    std::string text;  // Latin-9, read as a request's text is
    int rate = 100;    // percent of the set speech rate
    int pitch = 100;   // percent of the set pitch
    int volume = 100;  // percent of the set volume
    size_t pauseMs = 0;              // silence after the text, in milliseconds
    std::vector<std::string> marks;  // reported, in order, once the text and the pause are delivered
};

#endif
