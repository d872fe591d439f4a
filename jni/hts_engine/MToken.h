#ifndef MTOKEN_H
#define MTOKEN_H

#include <string>

// The record through which the scanner hands one token to the tree.  It
// points at the token bytes in the scanner's buffer (not owned, valid only
// during the hand-over) and carries the counters and the utterance
// identifier from token to token.
class MToken {
public:
    /* MToken: empty identifier, counters 0, no text, flags false */
    MToken();
    /* ~MToken: releases the identifier */
    virtual ~MToken();

    /* countersInit: sentence number and both token counters to 0 */
    void countersInit();
    /* reset: text pointers null, both flags false */
    void reset();
    /* countersFoundToken: one more token in the scan and in the sentence */
    void countersFoundToken();
    /* countersNextUtt: next sentence; the in-sentence counter restarts, the identifier stays */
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
    /* isLast: whether the token was completed by the end of the input */
    bool isLast();
    /* setLast: sets the end-of-input flag */
    void setLast(bool in);
    /* SPEECH_MARK: the identifier of a mark that is no identifier but a speech mark before the next token */
    static constexpr char SPEECH_MARK = '\x01';

    bool visLast;
    bool visPau;
    int utteranceNum;
    std::string utteranceID;
    int tokenNumber;
    int tokenInUtterance;
    int marksBefore = 0;  // speech marks scanned since the last token, handed to the next one
    char* ts;
    char* te;
};

#endif
