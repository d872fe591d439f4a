#ifndef SSMLREADER_H
#define SSMLREADER_H

#include <cstddef>
#include <string>
#include <vector>

#include "SpeechSegment.h"

// Turns an SSML document (a <speak> root, UTF-8) into the segments a request
// speaks: the text of the elements in document order, as Latin-9, with the
// prosody in force, the pauses of break, p and s as sentence ends, say-as and
// sub rewritten into text the front end reads as meant (SayAs), and the marks where
// they stand in the text.
// Elements it does not know are read as their text.  Expat parses the
// document: entity and character references and CDATA are its business.
class SsmlReader {
public:
    /* SsmlReader: nothing read yet; with names, characters outside Latin-9 are read by name (UnicodeReader), as
     * normalized text reads them, else each is one skipped byte */
    explicit SsmlReader(bool names = true);
    ~SsmlReader();

    /* read: the segments of the n bytes of UTF-8 at doc into segments (replaced); false when doc is not a
     * well-formed document with a <speak> root: then segments hold the whole input as plain text, and error() says
     * why in one line */
    bool read(const char* doc, size_t n, std::vector<SpeechSegment>& segments);
    /* error: why the last read fell back to plain text; empty after a successful read */
    const std::string& error() const { return why; }

    /* plainText: the n bytes of UTF-8 at text as one segment of Latin-9, as the front end reads plain text, its spans
     * the bytes of text each byte came from; names as for the constructor */
    static SpeechSegment plainText(const char* text, size_t n, bool names = true);

    /* Prosody: rate, pitch and volume in percent of the request's settings */
    struct Prosody {
        double rate = 100;
        double pitch = 100;
        double volume = 100;
    };
    /* rateOf / pitchOf / volumeOf: the attribute value applied to the enclosing value; false (value unchanged) when
     * it is not one the reader understands */
    static bool rateOf(const char* value, double& rate);
    static bool pitchOf(const char* value, double& pitch);
    static bool volumeOf(const char* value, double& volume);
    /* breakMs: the pause of a break element with these attributes (either may be null; none: medium) in
     * milliseconds; false when one is not understood */
    static bool breakMs(const char* time, const char* strength, size_t& ms);

private:
    SsmlReader(const SsmlReader&) = delete;
    SsmlReader& operator=(const SsmlReader&) = delete;

    struct Frame;
    class Parser;

    bool names;
    std::string why;
};

#endif
