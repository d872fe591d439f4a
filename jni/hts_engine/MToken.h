#ifndef MTOKEN_H
#define MTOKEN_H

#include <string>

#include "SpanMap.h"

class InBuffer;

// The record through which the scanner hands one token to the tree.  It
// points at the token bytes in the scanner's buffer (not owned, valid only
// during the hand-over) and carries the sentence number and the utterance
// identifier from token to token.
class MToken {
public:
    /* MToken: empty identifier, sentence 0, no text, not a pause */
    MToken();
    virtual ~MToken() = default;

    /* countersInit: the sentence number to 0 */
    void countersInit();
    /* reset: text pointers null, not a pause */
    void reset();
    /* countersNextUtt: next sentence; the identifier stays */
    void countersNextUtt();
    /* setToken: points the record at [tsi, tei); nothing is copied */
    void setToken(char* tsi, char* tei);
    /* toString: a copy of the bytes [ts, te), every byte kept; empty when both are equal */
    std::string toString();
    /* setUttID: the identifier becomes a copy of [utsi, utei) */
    void setUttID(char* utsi, char* utei);
    /* getUttID: a copy of the identifier */
    std::string getUttID();
    /* getUttNum: the sentence number, from 0 */
    int getUttNum();
    /* isPau: whether the record stands for a pause */
    bool isPau();
    /* setPau: marks the record as a pause or not */
    void setPau(bool in);
    /* SPEECH_MARK: the identifier of a mark that is no identifier but a speech mark before the next token */
    static constexpr char SPEECH_MARK = '\x01';

    bool visPau;
    int utteranceNum;
    std::string utteranceID;
    int marksBefore = 0;  // speech marks scanned since the last token, handed to the next one
    // Where the token stands in its source's bytes, for the span of the
    // caller's text it came from (asked of the source when the sentence is
    // spoken: a later item may still join it); no source for a pause.
    InBuffer* spanSource = nullptr;
    size_t spanFrom = 0;
    size_t spanTo = 0;
    char* ts;
    char* te;
};

#endif
