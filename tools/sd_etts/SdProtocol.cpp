#include "SdProtocol.h"

#include <expat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <strings.h>

#include "SdKeys.h"
#include "SdLog.h"
#include "SdOutput.h"
#include "SdSpeaker.h"
#include "etts.h"

namespace {

const char* const BAD_SYNTAX = "302 ERROR BAD SYNTAX\n";
const char* const BAD_VALUE = "303 ERROR INVALID PARAMETER OR VALUE\n";
const char* const CANT_SPEAK = "301 ERROR CANT SPEAK\n";

// A whole number from -100 to 100, the range of every numeric setting, in
// the protocol's form: an optional minus and digits, nothing else (strtol
// alone would take leading blanks and a plus).
bool percentValue(const std::string& text, int& value) {
    const size_t digits = text.compare(0, 1, "-") == 0 ? 1 : 0;
    if (text.size() == digits || text.size() > digits + 3) return false;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    const long n = std::strtol(text.c_str(), nullptr, 10);
    if (n < -100 || n > 100) return false;
    value = static_cast<int>(n);
    return true;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (strcasecmp(value.c_str(), name) == 0) return true;
    return false;
}

// Said before a capital letter when capitals are to be told.
const char* const CAPITAL = "suur";

// One character that is a capital letter (in the C.UTF-8 locale's view).
bool capital(const std::string& text) {
    wchar_t c = 0;
    std::mbstate_t state{};
    const size_t n = std::mbrtowc(&c, text.data(), text.size(), &state);
    return n == text.size() && std::iswupper(static_cast<wint_t>(c));
}

// What the SSML check gathers: the root's name and, when asked for, the text.
struct Document {
    std::string root;
    std::string* text;
};

void XMLCALL firstElement(void* user, const XML_Char* name, const XML_Char**) {
    Document& d = *static_cast<Document*>(user);
    if (d.root.empty()) d.root = name;
}

void XMLCALL characters(void* user, const XML_Char* s, int length) {
    Document& d = *static_cast<Document*>(user);
    if (d.text != nullptr) d.text->append(s, static_cast<size_t>(length));
}

}  // namespace

SdProtocol::SdProtocol(int in, SdOutput& out, SdSpeaker& speaker, std::string dataDir, std::string voiceName)
    : in(in), out(out), speaker(speaker), dataDir(std::move(dataDir)), voiceName(std::move(voiceName)) {}

bool SdProtocol::reply(const std::string& text) {
    return out.send(text);
}

bool SdProtocol::readLine(std::string& line) {
    overlong = false;
    for (;;) {
        // Only the bytes not searched yet: a long line costs its length once,
        // not once per block read.
        const size_t newline = input.find('\n', scanned);
        if (newline != std::string::npos) {
            if (newline - taken > MAX_LINE) overlong = true;
            if (overlong)
                line.clear();
            else
                line.assign(input, taken, newline - taken);
            taken = scanned = newline + 1;
            return true;
        }
        if (ended) return false;
        if (input.size() - taken > MAX_LINE) {
            // The line is refused: what is held goes, and the rest of it is
            // read and dropped up to its newline.
            overlong = true;
            input.clear();
        } else {
            input.erase(0, taken);
        }
        taken = 0;
        scanned = input.size();
        char block[65536];
        const ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A last line without its newline is no command: the server
            // always ends its lines.
            ended = true;
            return false;
        }
        input.append(block, static_cast<size_t>(n));
    }
}

bool SdProtocol::readData(std::string& text, int& lines, bool& tooLong) {
    text.clear();
    lines = 0;
    tooLong = false;
    std::string line;
    while (readLine(line)) {
        // The data goes on to its end, so the session stays in step.
        tooLong |= overlong;
        if (overlong) continue;
        if (line == ".") return true;
        // A data line that begins with a dot comes with one more in front.
        const size_t from = !line.empty() && line[0] == '.' ? 1 : 0;
        if (lines++ > 0) text += '\n';
        text.append(line, from, std::string::npos);
    }
    return false;
}

bool SdProtocol::readParams(Params& params, bool& badSyntax) {
    params.clear();
    badSyntax = false;
    std::string line;
    while (readLine(line)) {
        if (overlong) {
            badSyntax = true;
            continue;
        }
        if (line == ".") return true;
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == line.size()) {
            badSyntax = true;
            continue;
        }
        params.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return false;
}

bool SdProtocol::wellFormedSsml(const std::string& text, std::string* words) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) return false;
    Document document{std::string(), words};
    XML_SetUserData(parser, &document);
    XML_SetStartElementHandler(parser, firstElement);
    XML_SetCharacterDataHandler(parser, characters);
    const bool parsed = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return parsed && document.root == "speak";
}

void SdProtocol::letter(const std::string& character, std::vector<SdSpeaker::Piece>& pieces) const {
    if (capitals && capital(character)) pieces.push_back({CAPITAL, 0});
    pieces.push_back({character, 0});
}

void SdProtocol::spell(const std::string& text, std::vector<SdSpeaker::Piece>& pieces) const {
    std::mbstate_t state{};
    for (size_t at = 0; at < text.size();) {
        wchar_t c = 0;
        size_t n = std::mbrtowc(&c, text.data() + at, text.size() - at, &state);
        if (n == 0 || n > text.size() - at) {
            // A NUL or a byte that is not UTF-8: left out.
            state = std::mbstate_t{};
            n = 1;
        } else if (!std::iswspace(static_cast<wint_t>(c))) {
            letter(text.substr(at, n), pieces);
        }
        at += n;
    }
}

int SdProtocol::run() {
    std::string line;
    if (!readLine(line) || line != "INIT") {
        SdLog::say(1, "the server did not begin with INIT");
        return 3;
    }
    std::string status;
    if (!speaker.open(dataDir, status)) {
        SdLog::say(1, status);
        reply("399-" + status + "\n399 ERR CANT INIT MODULE\n");
        return 1;
    }
    SdLog::say(3, status);
    reply("299-" + status + "\n299 OK LOADED SUCCESSFULLY\n");

    // Each command with what it does; DEBUG takes its arguments on its line.
    const struct {
        const char* name;
        void (*run)(SdProtocol& p, const std::string& line);
    } COMMANDS[] = {
        {"SPEAK", [](SdProtocol& p, const std::string&) { p.message(TEXT); }},
        {"CHAR", [](SdProtocol& p, const std::string&) { p.message(CHARACTER); }},
        {"KEY", [](SdProtocol& p, const std::string&) { p.message(KEY); }},
        {"SOUND_ICON", [](SdProtocol& p, const std::string&) { p.message(ICON); }},
        {"STOP", [](SdProtocol& p, const std::string&) { p.speaker.stop(); }},
        {"PAUSE", [](SdProtocol& p, const std::string&) { p.speaker.pause(); }},
        {"SET", [](SdProtocol& p, const std::string&) { p.set(); }},
        {"AUDIO", [](SdProtocol& p, const std::string&) { p.audio(); }},
        {"LOGLEVEL", [](SdProtocol& p, const std::string&) { p.logLevel(); }},
        {"LIST VOICES", [](SdProtocol& p, const std::string&) { p.listVoices(); }},
        {"DEBUG", [](SdProtocol& p, const std::string& l) { p.debug(l); }},
    };
    while (readLine(line)) {
        if (overlong) {
            SdLog::say(2, "a line of more than " + std::to_string(MAX_LINE >> 20) + " MiB refused");
            reply("300 ERR UNKNOWN COMMAND\n");
            continue;
        }
        if (line == "QUIT") {
            SdLog::say(5, "command QUIT");
            speaker.close();
            reply("210 OK QUIT\n");
            return 0;
        }
        bool known = false;
        for (const auto& c : COMMANDS) {
            const bool debugLine = std::strcmp(c.name, "DEBUG") == 0 && line.compare(0, 6, "DEBUG ") == 0;
            if (line != c.name && !debugLine) continue;
            // The name only: a line out of step with the protocol may be text.
            SdLog::say(5, std::string("command ") + c.name);
            c.run(*this, line);
            known = true;
            break;
        }
        if (!known) {
            SdLog::say(2, "an unknown command of " + std::to_string(line.size()) + " bytes");
            reply("300 ERR UNKNOWN COMMAND\n");
        }
    }
    SdLog::say(2, "the server closed the connection");
    speaker.close();
    return 0;
}

void SdProtocol::message(Kind kind) {
    reply("202 OK RECEIVING MESSAGE\n");
    std::string text;
    int lines = 0;
    bool tooLong = false;
    if (!readData(text, lines, tooLong)) return;
    if (tooLong) {
        SdLog::say(2, "a message with a line of more than " + std::to_string(MAX_LINE >> 20) + " MiB refused");
        reply(CANT_SPEAK);
        return;
    }
    if (text.empty()) {
        reply(CANT_SPEAK);
        return;
    }
    if (kind != TEXT && lines > 1) {
        reply("305 DATA MORE THAN ONE LINE\n");
        return;
    }
    std::vector<SdSpeaker::Piece> pieces;
    std::string icon;
    switch (kind) {
        case TEXT: {
            // The server wraps a client's text in <speak> as it comes, control
            // characters and all, though XML allows none but tab and the line
            // ends: they are read as the spaces they stand for.
            for (char& c : text)
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
            // The server sends SSML; text without markup is spoken as it is.
            // Spelt, it is read letter by letter, without its marks: only its
            // character data is wanted.  Otherwise the document is parsed
            // here, once, so that bad markup is refused before the reply,
            // and the speaking thread speaks what was parsed.
            const bool markup = text.find('<') != std::string::npos;
            std::string words;
            std::shared_ptr<etts_document> document;
            if (markup && !spelling) document.reset(etts_parse(text.c_str(), nullptr, 0), etts_document_free);
            if (markup && (spelling ? !wellFormedSsml(text, &words) : !document)) {
                SdLog::say(2, "a message of " + std::to_string(text.size()) + " bytes is not well-formed SSML");
                reply(CANT_SPEAK);
                return;
            }
            if (spelling)
                spell(markup ? words : text, pieces);
            else if (markup)
                pieces.emplace_back(std::move(document));
            else
                pieces.push_back({text, 0});
            break;
        }
        case CHARACTER:
            letter(text == "space" ? " " : text, pieces);
            break;
        case KEY:
            for (const SdKeys::Piece& p : SdKeys::pieces(text)) {
                if (p.character)
                    letter(p.text, pieces);
                else
                    pieces.push_back({p.text, 0});
            }
            break;
        case ICON:
            icon = text;
            break;
    }
    if (!speaker.reserve()) {
        SdLog::say(2, "a message came while another was spoken");
        reply(CANT_SPEAK);
        return;
    }
    // The reply goes before the speaking thread can send an event.
    reply("200 OK SPEAKING\n");
    speaker.speak(std::move(pieces), icon);
}

void SdProtocol::set() {
    reply("203 OK RECEIVING SETTINGS\n");
    Params params;
    bool badSyntax = false;
    if (!readParams(params, badSyntax)) return;
    bool badValue = false;
    for (const auto& p : params) {
        const std::string& name = p.first;
        const std::string& value = p.second;
        int number = 0;
        bool ok = true;
        bool known = true;
        if (name == "rate" || name == "pitch" || name == "pitch_range" || name == "volume") {
            ok = percentValue(value, number);
            if (ok && name == "rate") speaker.setRate(number);
            if (ok && name == "pitch") speaker.setPitch(number);
            if (ok && name == "volume") speaker.setVolume(number);
        } else if (name == "punctuation_mode") {
            // The levels in the order of ETTS_PUNCT_NONE .. ETTS_PUNCT_ALL.
            const char* const levels[] = {"none", "some", "most", "all"};
            ok = false;
            for (int level = ETTS_PUNCT_NONE; level <= ETTS_PUNCT_ALL; ++level) {
                if (strcasecmp(value.c_str(), levels[level]) != 0) continue;
                speaker.setPunctuation(level);
                ok = true;
            }
        } else if (name == "spelling_mode") {
            ok = oneOf(value, {"on", "off"});
            if (ok) spelling = strcasecmp(value.c_str(), "on") == 0;
        } else if (name == "cap_let_recogn") {
            ok = oneOf(value, {"none", "spell", "icon"});
            // Without sound icons of its own the module says the word for both.
            if (ok) capitals = strcasecmp(value.c_str(), "none") != 0;
        } else if (name == "voice") {
            ok = oneOf(value, {"male1", "male2", "male3", "female1", "female2", "female3", "child_male", "child_female",
                               "NULL"});
        } else if (name != "synthesis_voice" && name != "language") {
            // One voice speaks every language and voice type; anything
            // else is no setting of the protocol.
            ok = known = false;
        }
        // Known names only, and no value of a name that is not known: a
        // line out of step with the protocol may be text.
        if (!ok) {
            SdLog::say(2, known ? "setting " + name + " refused" : "an unknown setting refused");
            badValue = true;
        } else {
            SdLog::say(5, "setting " + name + "=" + value);
        }
    }
    reply(badSyntax ? BAD_SYNTAX : badValue ? BAD_VALUE : "203 OK SETTINGS RECEIVED\n");
}

void SdProtocol::audio() {
    reply("207 OK RECEIVING AUDIO SETTINGS\n");
    Params params;
    bool badSyntax = false;
    if (!readParams(params, badSyntax)) return;
    // The module has no sound device of its own: the audio goes to the server.
    bool badValue = false;
    for (const auto& p : params)
        if (p.first != "audio_output_method" || p.second != "server") badValue = true;
    reply(badSyntax ? BAD_SYNTAX : badValue ? BAD_VALUE : "203 OK AUDIO INITIALIZED\n");
}

void SdProtocol::logLevel() {
    reply("207 OK RECEIVING LOGLEVEL SETTINGS\n");
    Params params;
    bool badSyntax = false;
    if (!readParams(params, badSyntax)) return;
    bool badValue = false;
    for (const auto& p : params) {
        int level = 0;
        if (p.first == "log_level" && percentValue(p.second, level) && level >= 0 && level <= 5)
            SdLog::setLevel(level);
        else
            badValue = true;
    }
    reply(badSyntax ? BAD_SYNTAX : badValue ? BAD_VALUE : "203 OK LOGLEVEL SET\n");
}

void SdProtocol::debug(const std::string& line) {
    // DEBUG ON file, or DEBUG OFF
    std::vector<std::string> words;
    size_t from = 0;
    while ((from = line.find_first_not_of(' ', from)) != std::string::npos) {
        const size_t to = line.find(' ', from);
        words.push_back(line.substr(from, to == std::string::npos ? std::string::npos : to - from));
        from = to;
    }
    if (words.size() == 3 && words[0] == "DEBUG" && words[1] == "ON") {
        reply(SdLog::openFile(words[2]) ? "200 OK DEBUGGING ON\n" : "303 CANT OPEN CUSTOM DEBUG FILE\n");
    } else if (words.size() == 2 && words[0] == "DEBUG" && words[1] == "OFF") {
        SdLog::closeFile();
        reply("200 OK DEBUGGING OFF\n");
    } else {
        reply(BAD_SYNTAX);
    }
}

void SdProtocol::listVoices() {
    reply("200-" + voiceName + "\tet\tnone\n200 OK VOICE LIST SENT\n");
}
