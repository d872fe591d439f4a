#ifndef SDPROTOCOL_H
#define SDPROTOCOL_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "SdSpeaker.h"

class SdOutput;

// The command reader of the output module: speech-dispatcher's module
// protocol on standard input, one command per line (INIT, SPEAK, CHAR, KEY,
// SOUND_ICON, STOP, PAUSE, SET, AUDIO, LOGLEVEL, DEBUG, LIST VOICES, QUIT),
// some followed by data lines up to a lone ".".  Replies go out through the
// output; speaking is the speaker's, on its own thread.
class SdProtocol {
public:
    /* MAX_LINE: the longest line taken, 4 MiB (a long chapter on one line).  A longer line is read to its end and
       dropped, in time linear in its length, and refused without ending the session: as a command with "300 ERR
       UNKNOWN COMMAND", in a message with "301 ERROR CANT SPEAK" after its final ".", in settings with "302 ERROR BAD
       SYNTAX" */
    static constexpr size_t MAX_LINE = size_t(4) << 20;

    /* SdProtocol: reads the file descriptor in (not owned); dataDir and voice name for INIT and LIST VOICES */
    SdProtocol(int in, SdOutput& out, SdSpeaker& speaker, std::string dataDir, std::string voiceName);

    /* run: answers commands from INIT until QUIT or the end of input; the exit status (0 done, 1 no voice, 3 no INIT)
     */
    int run();

    /* wellFormedSsml: text is a well-formed XML document with a <speak> root; its character data into words if given */
    static bool wellFormedSsml(const std::string& text, std::string* words = nullptr);

private:
    enum Kind { TEXT, CHARACTER, KEY, ICON };
    using Params = std::vector<std::pair<std::string, std::string>>;

    /* readLine: the next line without its newline; false at the end of input.  A line longer than MAX_LINE comes
       back empty with overlong set */
    bool readLine(std::string& line);
    /* readData: the data lines up to a lone "." joined by newlines, their count, and whether one was too long */
    bool readData(std::string& text, int& lines, bool& tooLong);
    bool readParams(Params& params, bool& badSyntax);
    void message(Kind kind);
    /* letter: the request for one character, after "suur" when capitals are told */
    void letter(const std::string& character, std::vector<SdSpeaker::Piece>& pieces) const;
    /* spell: a request per character of text that is not white space */
    void spell(const std::string& text, std::vector<SdSpeaker::Piece>& pieces) const;
    void set();
    void audio();
    void logLevel();
    void debug(const std::string& line);
    void listVoices();
    bool reply(const std::string& text);

    const int in;
    SdOutput& out;
    SdSpeaker& speaker;
    const std::string dataDir;
    const std::string voiceName;
    std::string input;  // read but not yet taken
    size_t taken = 0;
    size_t scanned = 0;     // input before this holds no newline after taken
    bool overlong = false;  // the line read last was longer than MAX_LINE
    bool ended = false;
    bool capitals = false;  // cap_let_recogn: say "suur" before a capital letter
    bool spelling = false;  // spelling_mode: messages read letter by letter
};

#endif
