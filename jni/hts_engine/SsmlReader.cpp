#include "SsmlReader.h"

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "EttsLog.h"
#include "SayAs.h"
#include "Utf8Decoder.h"

namespace {

// No break is longer: a pause of hours would only hold the listener up.
const size_t MAX_BREAK_MS = 20000;

struct Named {
    const char* name;
    double value;
};

bool lookUp(const Named* table, size_t n, const char* value, double& out) {
    for (size_t i = 0; i < n; ++i)
        if (std::strcmp(table[i].name, value) == 0) {
            out = table[i].value;
            return true;
        }
    return false;
}

// A decimal number with an optional sign, read without the C library, whose
// decimal point depends on the host program's locale.
bool number(const char*& p, double& v, bool& sign) {
    double s = 1;
    sign = *p == '+' || *p == '-';
    if (*p == '-') s = -1;
    if (sign) ++p;
    if (!(*p >= '0' && *p <= '9') && !(*p == '.' && p[1] >= '0' && p[1] <= '9')) return false;
    v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) v = v * 10 + (*p - '0');
    if (*p == '.') {
        double scale = 0.1;
        for (++p; *p >= '0' && *p <= '9'; ++p, scale /= 10) v += (*p - '0') * scale;
    }
    v *= s;
    return true;
}

// "150%", "+20%", "-10%", "1.5" and the named values: what most SSML
// processors read, relative (signed) or of the request's setting (unsigned).
// unitScale turns a signed value with the unit into a factor (semitones,
// decibels); null: that unit is not understood.
bool scaled(const char* value, const Named* names, size_t n, const char* unit, double (*unitScale)(double),
            bool plainIsFactor, double& out) {
    if (!value) return false;
    double named = 0;
    if (lookUp(names, n, value, named)) {
        out = named;
        return true;
    }
    const char* p = value;
    double v = 0;
    bool sign = false;
    if (!number(p, v, sign)) return false;
    double result = 0;
    if (std::strcmp(p, "%") == 0) {
        result = sign ? out * (1 + v / 100) : v;
    } else if (unit && unitScale && sign && std::strcmp(p, unit) == 0) {
        result = out * unitScale(v);
    } else if (*p == 0) {
        result = sign ? out + v : (plainIsFactor ? 100 * v : v);
    } else {
        return false;
    }
    if (!(result >= 0) || result > 10000) return false;
    out = result;
    return true;
}

double semitones(double st) {
    return std::pow(2.0, st / 12);
}

double decibels(double db) {
    return std::pow(10.0, db / 20);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

// What an element sets for the text inside it.
struct SsmlReader::Frame {
    Prosody prosody;
    bool sentence = false;  // p or s: a sentence begins and ends with it
    bool sayAs = false;     // the text is collected and rewritten when the element ends
    std::string interpretAs;
    std::string format;
    bool hasFormat = false;
    bool replaced = false;  // sub with an alias: the element's text is not read
    std::string alias;      // read instead, when the element ends
    Span tag;               // the document's bytes of the start tag
};

class SsmlReader::Parser {
public:
    Parser(std::vector<SpeechSegment>& segments, bool names) : segments(segments), names(names) {}

    static void XMLCALL start(void* self, const XML_Char* name, const XML_Char** attrs) {
        static_cast<Parser*>(self)->startElement(name, attrs);
    }
    static void XMLCALL end(void* self, const XML_Char*) { static_cast<Parser*>(self)->endElement(); }
    static void XMLCALL text(void* self, const XML_Char* s, int len) {
        Parser* p = static_cast<Parser*>(self);
        // Where the bytes stand in the document: an entity's text comes alone,
        // from all of the reference.
        const Span at = p->here();
        const size_t n = static_cast<size_t>(len);
        if (p->skipping > 0) {
            p->skipped.begin = std::min(p->skipped.begin, at.begin);
            p->skipped.end = std::max(p->skipped.end, at.end);
            return;
        }
        const bool copied = at.end - at.begin == n;
        if (p->collecting > 0) {
            p->sayAsText.append(s, n);
            p->sayAsSpans.add(n, at.begin, at.end, copied);
        } else {
            p->pending.append(s, n);
            p->pendingSpans.add(n, at.begin, at.end, copied);
        }
    }

    XML_Parser parser = nullptr;
    bool notSpeak = false;  // the root is not <speak>
    bool misread = false;   // a value was not understood
    bool inRoot = false;

    /* finish: the text after the last element */
    void finish() { flush(); }

private:
    // The document's bytes of the event being reported.
    Span here() const {
        const XML_Index at = XML_GetCurrentByteIndex(parser);
        const size_t begin = at < 0 ? 0 : static_cast<size_t>(at);
        return Span{begin, begin + static_cast<size_t>(std::max(XML_GetCurrentByteCount(parser), 0))};
    }

    static const char* attr(const XML_Char** attrs, const char* name) {
        for (; attrs && attrs[0]; attrs += 2)
            if (std::strcmp(attrs[0], name) == 0) return attrs[1];
        return nullptr;
    }

    void startElement(const char* name, const XML_Char** attrs) {
        flush();
        if (!inRoot) {
            inRoot = true;
            if (std::strcmp(name, "speak") != 0) {
                notSpeak = true;
                XML_StopParser(parser, XML_FALSE);
            }
        }
        Frame frame;
        frame.tag = here();
        if (!stack.empty()) frame.prosody = stack.back().prosody;
        if (std::strcmp(name, "p") == 0 || std::strcmp(name, "s") == 0) {
            frame.sentence = true;
            sentenceEnd = true;
        } else if (std::strcmp(name, "prosody") == 0) {
            Prosody& p = frame.prosody;
            const char* rate = attr(attrs, "rate");
            const char* pitch = attr(attrs, "pitch");
            const char* volume = attr(attrs, "volume");
            if (rate && !rateOf(rate, p.rate)) misread = true;
            if (pitch && !pitchOf(pitch, p.pitch)) misread = true;
            if (volume && !volumeOf(volume, p.volume)) misread = true;
        } else if (std::strcmp(name, "break") == 0) {
            size_t ms = 0;
            if (!breakMs(attr(attrs, "time"), attr(attrs, "strength"), ms)) misread = true;
            pause(ms);
        } else if (std::strcmp(name, "mark") == 0) {
            const char* markName = attr(attrs, "name");
            if (markName) {
                // After a sentence's end a mark stands before the next one.
                SpeechSegment& s = sentenceEnd ? fresh(current()) : open(current());
                sentenceEnd = false;
                s.marks.push_back(markName);
                s.markAt.push_back(s.text.size());
            }
        } else if (std::strcmp(name, "say-as") == 0 && collecting == 0) {
            const char* interpretAs = attr(attrs, "interpret-as");
            const char* format = attr(attrs, "format");
            frame.sayAs = true;
            frame.interpretAs = interpretAs ? interpretAs : "";
            frame.hasFormat = format != nullptr;
            if (format) frame.format = format;
            ++collecting;
        } else if (std::strcmp(name, "sub") == 0) {
            const char* alias = attr(attrs, "alias");
            if (alias) {
                frame.replaced = true;
                frame.alias = alias;
                if (skipping == 0) skipped = Span{SIZE_MAX, 0};
                ++skipping;
            }
        }
        stack.push_back(frame);
    }

    void endElement() {
        if (stack.empty()) return;
        const Frame frame = stack.back();
        if (frame.sayAs) {
            --collecting;
            const std::string latin9 = plainText(sayAsText.data(), sayAsText.size(), names).text;
            // Every word of the reading comes from all of the element's text.
            const Span from = sayAsSpans.empty() ? frame.tag : sayAsSpans.span(0, sayAsText.size());
            sayAsText.clear();
            sayAsSpans.clear();
            const std::string read =
                SayAs::read(latin9, frame.interpretAs, frame.hasFormat ? frame.format.c_str() : nullptr);
            composed.clear();
            composed.add(read.size(), from.begin, from.end, false);
            append(read, composed, frame.prosody);
        } else {
            flush();
        }
        if (frame.replaced && --skipping == 0) {
            // The alias is read where the element stood, from all of its text.
            const Span from = skipped.begin < skipped.end ? skipped : frame.tag;
            const std::string latin9 = plainText(frame.alias.data(), frame.alias.size(), names).text;
            composed.clear();
            composed.add(latin9.size(), from.begin, from.end, false);
            append(latin9, composed, frame.prosody);
        }
        if (frame.sentence) sentenceEnd = true;
        stack.pop_back();
    }

    const Prosody& current() const {
        static const Prosody none;
        return stack.empty() ? none : stack.back().prosody;
    }

    // The text read so far goes out with the prosody of the element it is in.
    void flush(const Prosody* prosody = nullptr) {
        if (pending.empty()) return;
        const SpeechSegment read = plainText(pending.data(), pending.size(), names);
        composed.compose(read.spans, pendingSpans);
        pending.clear();
        pendingSpans.clear();
        append(read.text, composed, prosody ? *prosody : current());
    }

    static int percent(double v) { return static_cast<int>(std::lround(std::min(v, 10000.0))); }

    static bool sameProsody(const SpeechSegment& s, const Prosody& p) {
        return s.rate == percent(p.rate) && s.pitch == percent(p.pitch) && s.volume == percent(p.volume);
    }

    static bool blank(const std::string& s) { return std::all_of(s.begin(), s.end(), isSpace); }

    // The last segment, while it has no text yet, else a new one; with p.
    SpeechSegment& fresh(const Prosody& p) {
        if (segments.empty() || !segments.back().text.empty()) segments.emplace_back();
        SpeechSegment& s = segments.back();
        s.rate = percent(p.rate);
        s.pitch = percent(p.pitch);
        s.volume = percent(p.volume);
        return s;
    }

    // The segment a mark goes to: the last one (made with p when there is none).
    SpeechSegment& open(const Prosody& p) { return segments.empty() ? fresh(p) : segments.back(); }

    // latin9 with spans, its bytes' places in the document.
    void append(const std::string& latin9, const SpanMap& spans, const Prosody& p) {
        if (latin9.empty()) return;
        const bool fits =
            !segments.empty() && !sentenceEnd && (sameProsody(segments.back(), p) || blank(segments.back().text));
        if (!fits) {
            // A new segment is a new text: spaces at its start separate nothing.
            if (blank(latin9)) return;
            fresh(p);
            sentenceEnd = false;
        } else if (blank(segments.back().text)) {
            SpeechSegment& s = segments.back();
            s.rate = percent(p.rate);
            s.pitch = percent(p.pitch);
            s.volume = percent(p.volume);
        }
        segments.back().text += latin9;
        segments.back().spans.append(spans);
    }

    // A pause comes before a segment's text: after text it begins a new one.
    void pause(size_t ms) {
        if (ms == 0) return;
        SpeechSegment& s = fresh(current());
        s.pauseMs = std::min(s.pauseMs + ms, MAX_BREAK_MS);
    }

    std::vector<SpeechSegment>& segments;
    const bool names;
    std::vector<Frame> stack;
    std::string pending;       // UTF-8 text not yet in a segment
    SpanMap pendingSpans;      // its bytes' places in the document
    std::string sayAsText;     // UTF-8 text of the open say-as
    SpanMap sayAsSpans;        // likewise
    SpanMap composed;          // a reading's bytes' places in the document, reused
    Span skipped;              // the document's bytes of the text an alias replaces
    int collecting = 0;        // open say-as elements (nested ones are read as text)
    int skipping = 0;          // open sub elements whose alias replaces their text
    bool sentenceEnd = false;  // the next text begins a new segment
};

SsmlReader::SsmlReader(bool names) : names(names) {}

SsmlReader::~SsmlReader() = default;

SpeechSegment SsmlReader::plainText(const char* text, size_t n, bool names) {
    SpeechSegment s;
    Utf8Decoder::toLatin9(text, n, names, s.text, s.spans);
    // The front end reads NUL-terminated text; a NUL is a gap between tokens.
    std::replace(s.text.begin(), s.text.end(), '\0', ' ');
    return s;
}

bool SsmlReader::read(const char* doc, size_t n, std::vector<SpeechSegment>& segments) {
    segments.clear();
    why.clear();
    XML_Parser xml = XML_ParserCreate("UTF-8");
    if (!xml) {
        why = "SSML: no memory for the parser; the text is read as plain text";
        segments.push_back(plainText(doc, n, names));
        return false;
    }
    Parser parser(segments, names);
    parser.parser = xml;
    XML_SetUserData(xml, &parser);
    XML_SetElementHandler(xml, &Parser::start, &Parser::end);
    XML_SetCharacterDataHandler(xml, &Parser::text);
    // Fed in pieces: XML_Parse takes an int length.
    const size_t piece = 1 << 20;
    bool ok = true;
    for (size_t at = 0; ok;) {
        const size_t len = std::min(piece, n - at);
        const bool last = at + len == n;
        ok = XML_Parse(xml, doc + at, static_cast<int>(len), last) == XML_STATUS_OK;
        at += len;
        if (last) break;
    }
    if (ok) parser.finish();
    char line[160];
    if (parser.notSpeak) {
        why = "SSML: the document's root is not <speak>; the text is read as plain text";
    } else if (!ok) {
        std::snprintf(
            line, sizeof line, "SSML: not well-formed at line %lu, column %lu (%s); the text is read as plain text",
            static_cast<unsigned long>(XML_GetCurrentLineNumber(xml)),
            static_cast<unsigned long>(XML_GetCurrentColumnNumber(xml)), XML_ErrorString(XML_GetErrorCode(xml)));
        why = line;
    }
    XML_ParserFree(xml);
    if (!why.empty()) {
        segments.clear();
        segments.push_back(plainText(doc, n, names));
        return false;
    }
    if (parser.misread) EttsLog::line("SSML: a prosody or break value was not understood and is ignored");
    return true;
}

bool SsmlReader::rateOf(const char* value, double& rate) {
    static const Named names[] = {{"x-slow", 50}, {"slow", 75},    {"medium", 100},
                                  {"fast", 150},  {"x-fast", 200}, {"default", 100}};
    return scaled(value, names, sizeof names / sizeof names[0], nullptr, nullptr, true, rate);
}

bool SsmlReader::pitchOf(const char* value, double& pitch) {
    static const Named names[] = {{"x-low", 70}, {"low", 85},     {"medium", 100},
                                  {"high", 115}, {"x-high", 130}, {"default", 100}};
    return scaled(value, names, sizeof names / sizeof names[0], "st", semitones, false, pitch);
}

bool SsmlReader::volumeOf(const char* value, double& volume) {
    static const Named names[] = {{"silent", 0}, {"x-soft", 25},  {"soft", 50},    {"medium", 100},
                                  {"loud", 150}, {"x-loud", 200}, {"default", 100}};
    return scaled(value, names, sizeof names / sizeof names[0], "dB", decibels, false, volume);
}

bool SsmlReader::breakMs(const char* time, const char* strength, size_t& ms) {
    static const Named names[] = {{"none", 0},     {"x-weak", 100}, {"weak", 250},
                                  {"medium", 500}, {"strong", 800}, {"x-strong", 1200}};
    double v = 500;
    bool ok = true;
    if (strength && !lookUp(names, sizeof names / sizeof names[0], strength, v)) ok = false;
    if (time) {
        const char* p = time;
        double t = 0;
        bool sign = false;
        if (number(p, t, sign) && !sign && (std::strcmp(p, "ms") == 0 || std::strcmp(p, "s") == 0))
            v = std::strcmp(p, "s") == 0 ? t * 1000 : t;
        else
            ok = false;
    }
    ms = static_cast<size_t>(std::lround(std::min(v, static_cast<double>(MAX_BREAK_MS))));
    return ok;
}
