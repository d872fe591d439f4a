// etts: the native driver, a speech tool for the desktop.  Speaks text from
// the command line, from files or from standard input through the library's
// request path (the one Java and the C interface take, with the driver's
// printers added), and plays the audio on the sound device or writes it (WAV
// or raw PCM), phone lines, label lines or debug files as asked.  Standard
// output carries only what was asked for; messages go to standard error.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AoSoundDriver.h"
#include "DebugPrinters.h"
#include "EttsGlobals.h"
#include "OutFile.h"
#include "PrtDot.h"
#include "PrtLabOut.h"
#include "PrtPhonemes.h"
#include "PrtProgress.h"
#include "PrtStdout.h"
#include "PunctuationReader.h"
#include "RawSoundDriver.h"
#include "SsmlReader.h"
#include "Utf8Decoder.h"
#include "Utf8Writer.h"
#include "WavSoundDriver.h"
#include "WordsSoundDriver.h"
#include "ibCapitals.h"
#include "ibString.h"
#include "ibTextStream.h"

namespace {

// Exit statuses.
const int OK = 0;
const int FAILED = 1;   // data cannot be loaded, an input cannot be read, an output written, or memory had for nothing
const int USAGE = 2;    // unknown option, missing or bad argument
const int SKIPPED = 3;  // spoken, but a token too long for the scanner was left out

const char* const HELP =
    "usage: etts [options] [TEXT...]\n"
    "Speaks TEXT (the arguments, joined by spaces), else the files given with -f,\n"
    "else standard input, with an Estonian HTS voice.  Text is UTF-8; emoji and\n"
    "symbols that ISO-8859-15 lacks are read by their names.  Without an output\n"
    "option the speech is played on the default sound device; a line typed at a\n"
    "terminal is spoken when Enter is pressed.  Every option with a value also\n"
    "takes it as --option=VALUE (a one-letter one as -sVALUE).\n"
    "\n"
    "Input:\n"
    "  -f FILE          read text from FILE; repeatable; - is standard input\n"
    "                     etts -f data/sample.txt --wav sample.wav\n"
    "  --latin9         the text is ISO-8859-15 bytes, not UTF-8\n"
    "                     etts --latin9 -f vana.txt --raw vana.raw\n"
    "  -m, --ssml       the text is an SSML document (<speak> root); it is spoken,\n"
    "                   so not with --latin9, --phonemes, -x, --labels or --outline\n"
    "                     etts --ssml --wav tere.wav '<speak>Tere<break time=\"1s\"/>!</speak>'\n"
    "  --no-normalize   leave numbers, symbols and abbreviations as they are written\n"
    "                   (and skip emoji)\n"
    "                     etts --no-normalize --phonemes \"Kell 10:30\"\n"
    "  --punct[=LEVEL]  say punctuation marks by name before the mark: LEVEL none,\n"
    "                   some (symbols), most (also brackets, quotes, dashes, ; :) or\n"
    "                   all (every mark, the default of --punct alone); or, as in\n"
    "                   eSpeak NG, --punct=\"CHARS\" names exactly those marks\n"
    "                     etts --punct=most \"Vaata (lk 5).\"\n"
    "                     etts --punct=\"()\" \"Vaata (lk 5).\"\n"
    "  -k N             N above 0: say \"suur\" before a capital letter read alone\n"
    "                   (eSpeak NG's capitals; no sound or pitch of its own)\n"
    "                     etts -k 2 A\n"
    "Audio (16-bit mono at the voice's rate; FILE - is standard output):\n"
    "  --wav FILE, -w FILE\n"
    "                   a RIFF WAV file; on a pipe its sizes say \"unknown length\"\n"
    "                     etts --wav - < data/sample.txt | sox -t wav - sample.ogg\n"
    "                     etts -w tere.wav \"Tere\"\n"
    "  --stdout         a WAV stream on standard output, as --wav -\n"
    "                     etts --stdout \"Tere\" | aplay\n"
    "  --raw FILE       headerless signed 16-bit little-endian PCM\n"
    "                     etts --raw - \"Tere\" | aplay -r 16000 -f S16_LE\n"
    "  --chunk BYTES    audio chunk size handed over at a time (default 4096)\n"
    "                     etts --chunk 1024 --raw - \"Tere\" | aplay -r 16000 -f S16_LE\n"
    "  --rate PERCENT   speech rate, 25 to 400 (default 100; 200 is twice as fast)\n"
    "                     etts --rate=150 \"Tere\"\n"
    "  -s WPM           speech rate in words per minute, 44 to 700 (175 is normal)\n"
    "                     etts -s 260 \"Tere\"\n"
    "  --pitch PERCENT  pitch, 25 to 400 (default 100; 200 is an octave higher)\n"
    "                     etts --pitch 120 --wav korge.wav \"Tere\"\n"
    "  --whole-sentences  each sentence in one engine call, as from its label file\n"
    "                   (default: phrase by phrase, so audio starts sooner)\n"
    "                     etts --whole-sentences --raw same.raw -f book.txt\n"
    "  --words FILE     one line per word, written before its audio: its first sample\n"
    "                   in the whole output, the start and end byte of its text in the\n"
    "                   input, and that text, tab-separated (- is standard output)\n"
    "                     etts --words - --wav tere.wav \"Tere, maailm!\"\n"
    "  -p PITCH         pitch from 0 to 99 (50 is normal; 50 steps make an octave)\n"
    "                     etts -p 70 \"Tere\"\n"
    "  -a VOLUME        volume from 0 to 200 (100 is normal, 0 silence)\n"
    "                     etts -a 50 \"Tere\"\n"
    "  -v VOICE         the voice: eesti (or et), the one voice there is\n"
    "                     etts -v et \"Tere\"\n"
    "  -q               no audio: nothing is played (eSpeak NG's -q; with -x only\n"
    "                   the phonemes are made)\n"
    "                     etts -q -x \"Tere\"\n"
    "Look inside (standard output; no audio unless --wav or --raw is given too):\n"
    "  --phonemes, -x   per sentence one line of phones, \" - \" between syllables,\n"
    "                   \" | \" between words\n"
    "                     etts --phonemes \"Tere, maailm!\"\n"
    "                     etts -x \"Tere, maailm!\"\n"
    "  --labels         the full-context label lines, as the label files hold them\n"
    "                     etts --labels \"Tere, maailm!\" > tere.lab\n"
    "  --outline        an outline of every sentence tree, in UTF-8\n"
    "                     etts --outline \"Tere, maailm!\"\n"
    "  --trace          the scanner's line per token, on standard error\n"
    "                     etts --trace --phonemes \"Tere.\" 2> trace.txt\n"
    "Debug files (written only when a directory is given):\n"
    "  --debug-dir DIR  label, mono label and phone sequence files into DIR\n"
    "                   (or set ETTS_DEBUG_DIR, which does not stop the playing)\n"
    "                     etts --debug-dir /tmp/dbg \"#M#s1# Tere.\"\n"
    "  --graph          with a debug directory, also a Graphviz graph per sentence\n"
    "                     etts --debug-dir /tmp/dbg --graph \"Tere.\"\n"
    "Other:\n"
    "  --data DIR       data directory with vork.htsvoice, stems.gzxt, format.gzxt\n"
    "                   (default: $ETTS_DATA, else the demo data installed with etts)\n"
    "                     etts --data /opt/etts/data --wav out.wav \"Tere.\"\n"
    "  --quiet          no progress line (shown on a terminal that has no other\n"
    "                   output, not with --trace) and no summary on standard error\n"
    "                     etts --quiet --wav out.wav -f data/sample.txt\n"
    "  --version        the version of etts and of the HTS engine\n"
    "  -h, --help       this text\n"
    "\n"
    "Environment: ETTS_DATA, the data directory; ETTS_DEBUG_DIR, the debug\n"
    "directory; ETTS_AO_DRIVER, the libao driver that plays (pulse, alsa, null, or\n"
    "a file driver: wav, raw, au); ETTS_AO_FILE, the file a libao file driver writes.\n"
    "\n"
    "Exit status: 0 done; 1 the data cannot be loaded, there is no sound device, an\n"
    "input cannot be read, an output cannot be written, or a request could not be\n"
    "made at all for want of memory; 2 usage error; 3 spoken,\n"
    "but a token too long for the scanner (a pasted blob, say) was skipped.  A\n"
    "listener that goes away (etts ... | head) ends the run quietly with 0.\n";

struct Options {
    std::string data;  // empty: ETTS_DATA, else beside the executable
    std::string debugDir;
    std::string wav;
    std::string raw;
    std::string words;  // --words: where each word's line goes
    std::vector<std::string> files;
    std::vector<std::string> texts;
    int chunk = 4096;
    int rate = 100;    // speech rate in percent, as Android passes it
    int pitch = 100;   // pitch in percent
    int volume = 100;  // in percent
    bool noNormalize = false;
    bool ssml = false;
    bool wholeSentences = false;
    bool graph = false;
    bool outline = false;
    bool latin9 = false;
    bool phonemes = false;
    bool labels = false;
    bool trace = false;
    bool quiet = false;
    bool noAudio = false;   // -q: nothing played
    bool capitals = false;  // -k: "suur" before a capital letter read alone
    PunctuationReader::Marks punct = 0;
    bool play = false;  // no output given: the sound device
    bool help = false;
    bool version = false;
};

void say(const std::string& message) {
    std::fprintf(stderr, "etts: %s\n", message.c_str());
}

int failed(const std::string& message) {
    say(message);
    return FAILED;
}

// The options without an argument and what each turns on.
const struct {
    const char* name;
    bool Options::*flag;
} FLAGS[] = {
    {"--help", &Options::help},         {"-h", &Options::help},           {"--version", &Options::version},
    {"--graph", &Options::graph},       {"--outline", &Options::outline}, {"--latin9", &Options::latin9},
    {"--phonemes", &Options::phonemes}, {"--labels", &Options::labels},   {"--trace", &Options::trace},
    {"--quiet", &Options::quiet},       {"-q", &Options::noAudio},        {"--no-normalize", &Options::noNormalize},
    {"--ssml", &Options::ssml},         {"-m", &Options::ssml},           {"-x", &Options::phonemes},
    {"--whole-sentences", &Options::wholeSentences},
};

// A whole number from lo to hi, the whole of v; false for anything else.
bool inRange(const std::string& v, long lo, long hi, int& out) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end || errno || n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

// eSpeak NG's speed in words per minute (175 normal) as a rate in percent.
int wordsPerMinuteToRate(int wpm) {
    return (wpm * 100 + 175 / 2) / 175;
}

// eSpeak NG's pitch, 0 to 99 (50 normal), as a pitch in percent: 50 steps
// make an octave, so 0 is an octave below normal and 99 nearly one above.
int espeakPitchToPercent(int p) {
    return static_cast<int>(std::lround(100.0 * std::pow(2.0, (p - 50) / 50.0)));
}

// The names the one voice answers to: its name in voice lists and its language.
bool isOurVoice(const std::string& name) {
    return name == "eesti" || name == "et";
}

// --punct=VALUE: a level by name, else, as eSpeak NG has it, the marks to
// say; false (with the message in error) when the value holds anything
// that is no punctuation mark or symbol.
bool punctuationOf(const std::string& value, PunctuationReader::Marks& marks, std::string& error) {
    PunctuationReader::Level level;
    if (PunctuationReader::levelOf(value.c_str(), level)) {
        marks = PunctuationReader::marksOf(level);
        return true;
    }
    // UTF-8 as the text is: "…" is "...", "–" is "-" there too.
    std::string latin9;
    const long long invalid = Utf8Decoder::toLatin9(value.data(), value.size(), true, latin9);
    size_t others = 0;
    marks = PunctuationReader::marksOf(latin9.data(), latin9.data() + latin9.size(), &others);
    if (value.empty() || others != 0 || invalid >= 0) {
        error = "--punct takes none, some, most, all or the punctuation marks to say, such as --punct=\"()\"";
        return false;
    }
    return true;
}

// Fills o; false (with the message in error) on a usage error.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // --name=value is --name value, and, as getopt has it for eSpeak NG,
        // -s150 is -s 150.
        std::string inlineValue;
        bool hasInline = false;
        const size_t eq = a.find('=');
        if (a.compare(0, 2, "--") == 0 && eq != std::string::npos && eq > 2) {
            inlineValue = a.substr(eq + 1);
            a.resize(eq);
            hasInline = true;
        } else if (a.size() > 2 && a[0] == '-' && std::strchr("fwspakv", a[1]) != nullptr) {
            inlineValue = a.substr(2);
            a.resize(2);
            hasInline = true;
        }
        if (a == "--punct") {
            // As in eSpeak NG, the value only with "=": --punct alone is all.
            if (!hasInline) {
                o.punct = PunctuationReader::marksOf(PunctuationReader::Level::all);
                continue;
            }
            if (!punctuationOf(inlineValue, o.punct, error)) return false;
            continue;
        }
        bool Options::*flag = nullptr;
        for (const auto& f : FLAGS)
            if (a == f.name) flag = f.flag;
        if (flag != nullptr) {
            if (hasInline) return error = a + " takes no value", false;
            o.*flag = true;
            continue;
        }
        auto value = [&](std::string& out, const char* what) {
            if (hasInline) {
                out = inlineValue;
            } else if (i + 1 < argc) {
                out = argv[++i];
            } else {
                out.clear();
            }
            if (out.empty()) error = a + " needs " + what;
            return !out.empty();
        };
        std::string v;
        int n = 0;
        if (a == "--data") {
            if (!value(o.data, "a directory")) return false;
        } else if (a == "--debug-dir") {
            if (!value(o.debugDir, "a directory")) return false;
        } else if (a == "--words") {
            if (!value(o.words, "a file name (- for standard output)")) return false;
        } else if (a == "--wav" || a == "-w") {
            if (!value(o.wav, "a file name (- for standard output)")) return false;
        } else if (a == "--stdout") {
            if (hasInline) return error = a + " takes no value", false;
            o.wav = "-";
        } else if (a == "--raw") {
            if (!value(o.raw, "a file name (- for standard output)")) return false;
        } else if (a == "-f") {
            if (!value(v, "a file name (- for standard input)")) return false;
            o.files.push_back(v);
        } else if (a == "--chunk") {
            if (!value(v, "a size in bytes")) return false;
            if (!inRange(v, 2, 1 << 24, o.chunk))
                return error = "--chunk must be a size from 2 to 16777216 bytes", false;
        } else if (a == "--rate" || a == "--pitch") {
            if (!value(v, "a percentage")) return false;
            // The range the library clamps to.
            if (!inRange(v, 25, 400, a == "--rate" ? o.rate : o.pitch))
                return error = a + " must be a percentage from 25 to 400 (100 is normal)", false;
        } else if (a == "-s") {
            // The words per minute that give 25 to 400 percent.
            if (!value(v, "words per minute")) return false;
            if (!inRange(v, 44, 700, n))
                return error = "-s must be from 44 to 700 words per minute (175 is normal)", false;
            o.rate = wordsPerMinuteToRate(n);
        } else if (a == "-p") {
            if (!value(v, "a pitch from 0 to 99")) return false;
            if (!inRange(v, 0, 99, n)) return error = "-p must be a pitch from 0 to 99 (50 is normal)", false;
            o.pitch = espeakPitchToPercent(n);
        } else if (a == "-a") {
            if (!value(v, "a volume from 0 to 200")) return false;
            if (!inRange(v, 0, 200, o.volume))
                return error = "-a must be a volume from 0 to 200 (100 is normal)", false;
        } else if (a == "-k") {
            if (!value(v, "a number (0: capitals not told)")) return false;
            if (!inRange(v, 0, 2147483647, n)) return error = "-k must be a number from 0 up", false;
            o.capitals = n > 0;
        } else if (a == "-v") {
            if (!value(v, "a voice name")) return false;
            if (!isOurVoice(v)) return error = "there is no voice " + v + "; the one voice is eesti (et)", false;
        } else if (a == "--") {
            for (++i; i < argc; ++i) o.texts.push_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return error = "unknown option " + a, false;
        } else {
            o.texts.push_back(a);
        }
    }
    if (o.help || o.version) return true;
    // Without an output the speech is played; a debug directory from the
    // environment only adds its files.
    o.play = o.wav.empty() && o.raw.empty() && !o.phonemes && !o.labels && !o.outline && o.debugDir.empty() &&
             !o.noAudio;
    if (o.debugDir.empty()) {
        const char* env = std::getenv("ETTS_DEBUG_DIR");
        if (env != nullptr) o.debugDir = env;
    }
    if (!o.texts.empty() && !o.files.empty()) return error = "give the text either as arguments or with -f", false;
    if (o.graph && o.debugDir.empty()) return error = "--graph needs --debug-dir", false;
    if (!o.wav.empty() && !o.raw.empty()) return error = "give one of --wav and --raw", false;
    if (o.ssml && (o.latin9 || o.phonemes || o.labels || o.outline))
        return error = "--ssml speaks UTF-8, without --latin9, --phonemes, -x, --labels or --outline", false;
    if (!o.words.empty() && o.wav.empty() && o.raw.empty() && !o.play)
        return error = "--words tells where words are heard: it needs audio (played, --wav or --raw)", false;
    int toStdout = (o.wav == "-") + (o.raw == "-") + o.phonemes + o.labels + o.outline + (o.words == "-");
    if (toStdout > 1)
        return error =
                   "only one of --wav -, --raw -, --words -, --phonemes, --labels and --outline can use standard "
                   "output",
               false;
    int stdinUsers = 0;
    for (const std::string& f : o.files) stdinUsers += f == "-";
    if (stdinUsers > 1) return error = "standard input can be read only once", false;
    return true;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The directory of the running executable, empty when it cannot be told.
std::string executableDir() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) return "";
    const std::string exe(path.data(), static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}

// The data directory when --data is not given: ETTS_DATA, else the first
// of the places beside the executable that exists: the installed demo data,
// then the build tree's.  False, with the places in looked, when there is
// none.
bool defaultDataDir(std::string& dir, std::string& looked) {
    const char* env = std::getenv("ETTS_DATA");
    if (env != nullptr && *env) {
        dir = env;
        return true;
    }
    const std::string exe = executableDir();
    for (std::string near : {ETTS_DATA_NEAR_EXE, ETTS_BUILD_DATA_NEAR_EXE}) {
        if (near[0] != '/' && exe.empty()) continue;
        std::string candidate = near;
        if (near[0] != '/') {
            // The executable's path has no symbolic link left in it, so
            // ".." can be taken off by hand.
            candidate = exe;
            while (near.compare(0, 3, "../") == 0 && candidate.size() > 1) {
                candidate.resize(candidate.rfind('/'));
                near.erase(0, 3);
            }
            candidate += "/" + near;
        }
        if (isDirectory(candidate)) {
            dir = candidate;
            return true;
        }
        looked += (looked.empty() ? "" : ", ") + candidate;
    }
    return false;
}

// The engine's own version, from the banner its header carries.
std::string engineVersion() {
    const std::string banner = HTS_COPYRIGHT;
    const size_t at = banner.find("Version ");
    if (at == std::string::npos) return "unknown";
    const size_t from = at + 8;
    return banner.substr(from, banner.find_first_of(" \n", from) - from);
}

// One text input of the run: a file (or standard input) read as it goes.
struct Input {
    std::string name;
    int fd = -1;
    bool owned = false;
};

class Driver {
public:
    explicit Driver(const Options& o)
        : o(o), traceBuf(errOut, true), traceStream(&traceBuf), stdoutBuf(stdOut), stdoutStream(&stdoutBuf) {}
    ~Driver() {
        for (Input& in : inputs)
            if (in.owned) ::close(in.fd);
    }

    int run();

private:
    int openInputs();
    int speak();
    /* request: one request of the facade over input with the driver's printers extra (after the debug files'), of
     * which labels (--labels; may be null) speaks, so the lines are made once; true when a token too long for the
     * scanner was left out */
    bool request(InBuffer& input, const std::vector<Printer*>& extra, PrtLab* labels);
    int finish(bool skipped, bool noMemory);
    /* warnInvalid: one line when the input held bytes that are not UTF-8 */
    void warnInvalid(const std::string& name, long long at);

    const Options& o;
    std::vector<Input> inputs;
    OutFile errOut;
    OutFile stdOut;
    Utf8Writer traceBuf;
    std::ostream traceStream;
    Utf8Writer stdoutBuf;
    std::ostream stdoutStream;
    /* audioBytes: PCM bytes made so far */
    size_t audioBytes() const;

    std::unique_ptr<RawSoundDriver> file;   // --wav or --raw
    std::unique_ptr<AoSoundDriver> player;  // no output given: the sound device
    SoundDriver* audio = nullptr;           // the one of them in use
    std::unique_ptr<WordsSoundDriver> words;  // --words, between the engine and audio
    SoundDriver* sink = nullptr;              // what requests speak to: words, else audio
    std::string input;                        // --words: the input as read, for the words' text
    std::string audioPath;
    unsigned rate = 0;
};

size_t Driver::audioBytes() const {
    return file ? file->bytesWritten() : player ? player->bytesWritten() : 0;
}

// Whether two descriptors are the same terminal.
bool sameTerminal(int a, int b) {
    struct stat sa, sb;
    return isatty(a) && isatty(b) && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

// The size of all inputs, 0 when one of them is not a regular file.
long long totalSize(const std::vector<Input>& inputs) {
    long long total = 0;
    for (const Input& in : inputs) {
        struct stat st;
        if (fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
        total += st.st_size;
    }
    return total;
}

int Driver::openInputs() {
    if (!o.texts.empty()) return OK;
    std::vector<std::string> names = o.files;
    if (names.empty()) names.push_back("-");
    for (const std::string& name : names) {
        Input in;
        if (name == "-") {
            in.name = "standard input";
            in.fd = 0;
        } else {
            in.name = name;
            in.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            if (in.fd < 0) return failed("cannot read " + name + ": " + std::strerror(errno));
            in.owned = true;
            struct stat st;
            if (fstat(in.fd, &st) == 0 && S_ISDIR(st.st_mode)) {
                ::close(in.fd);
                return failed("cannot read " + name + ": " + std::strerror(EISDIR));
            }
        }
        inputs.push_back(in);
    }
    return OK;
}

void Driver::warnInvalid(const std::string& name, long long at) {
    if (at < 0) return;
    say(name + ": not UTF-8 from byte " + std::to_string(at) +
        " on; such bytes were skipped (use --latin9 for ISO-8859-15 text)");
}

int Driver::run() {
    std::string looked;
    std::string data = o.data;
    if (data.empty() && !defaultDataDir(data, looked))
        return failed("no data directory (looked in " + (looked.empty() ? "no place" : looked) +
                      "); give --data DIR or set ETTS_DATA");
    struct stat st;
    errno = 0;
    if (stat(data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return failed("cannot read data directory " + data + ": " + std::strerror(errno ? errno : ENOTDIR));
    const std::string voice = data + "/vork.htsvoice";
    if (access(voice.c_str(), R_OK) != 0) return failed("cannot read " + voice + ": " + std::strerror(errno));
    if (!o.debugDir.empty()) {
        etts.setDebugDir(o.debugDir);
        // A refusal (another user's directory or link) has been said; the
        // run goes on without debug files.
        DebugDir& dir = etts.getDebugDirectory();
        if (!dir.open(true) && dir.failure() != 0)
            return failed("cannot create debug directory " + o.debugDir + ": " + std::strerror(dir.failure()));
    }
    if (int status = openInputs()) return status;

    errOut.attach(stderr, "standard error");
    stdOut.attach(stdout, "standard output");
    // The library has said why in its log; nothing stays loaded when either
    // part failed.
    std::string reason;
    const bool loaded = etts.open(data.c_str(), reason) == Nivo_tts::Status::done;
    etts.setProsody(o.rate, o.pitch);  // after loading, which resets them
    etts.setVolume(o.volume);
    etts.setNormalize(!o.noNormalize);
    etts.setPunctuation(o.punct);
    etts.setPhraseStreaming(!o.wholeSentences);
    rate = static_cast<unsigned>(etts.getSampleRate());
    if (!loaded && reason.compare(0, 9, "the voice") == 0) return failed("cannot load the voice " + voice);
    if (!loaded || rate == 0) return failed("cannot load the dictionaries stems.gzxt and format.gzxt in " + data);

    if (!o.wav.empty()) {
        std::unique_ptr<WavSoundDriver> wav(new WavSoundDriver());
        if (!wav->open(o.wav, rate))
            return failed("cannot write " + wav->output().name() + ": " + wav->output().reason());
        file = std::move(wav);
        audioPath = o.wav;
    } else if (!o.raw.empty()) {
        file.reset(new RawSoundDriver());
        if (!file->open(o.raw)) return failed("cannot write " + file->output().name() + ": " + file->output().reason());
        audioPath = o.raw;
    } else if (o.play) {
        // ETTS_AO_DRIVER picks a libao driver other than the default, such
        // as "null", or a file driver ("wav", "raw") writing ETTS_AO_FILE.
        const char* driverName = std::getenv("ETTS_AO_DRIVER");
        const char* aoFile = std::getenv("ETTS_AO_FILE");
        player.reset(new AoSoundDriver());
        if (!player->open(rate, driverName ? driverName : "", aoFile ? aoFile : ""))
            return failed("cannot play: " + player->reason() + "; give --wav FILE to write the audio instead");
    }
    audio = file ? static_cast<SoundDriver*>(file.get()) : player.get();
    sink = audio;
    if (audio && !o.words.empty()) {
        words.reset(new WordsSoundDriver(*audio, input));
        if (!words->open(o.words))
            return failed("cannot write " + words->output().name() + ": " + words->output().reason());
        sink = words.get();
    }
    return speak();
}

bool Driver::request(InBuffer& input, const std::vector<Printer*>& extra, PrtLab* labels) {
    Nivo_tts::Outputs out;
    out.driver = sink;
    out.chunkSize = static_cast<size_t>(o.chunk);
    out.trace = o.trace ? &traceStream : nullptr;
    // A request's files, in a directory opened once and walked again by the next request.
    std::optional<DebugPrinters> files;
    if (!o.debugDir.empty()) {
        files.emplace(etts.getDebugDirectory());
        files->addTo(out.printers);
    }
    out.printers.insert(out.printers.end(), extra.begin(), extra.end());
    out.speaker = labels ? labels : files && audio ? &files->labels() : nullptr;
    int scanned = 1;
    etts.speak(input, out, etts.stopTicket(), etts.settings(), scanned);
    return scanned < 0;
}

int Driver::speak() {
    // Made only when asked for: the outline printer writes a line even when
    // it is destroyed unused.
    std::vector<Printer*> extra;
    std::unique_ptr<PrtLabOut> labels;
    std::unique_ptr<PrtPhonemes> phonemes;
    std::unique_ptr<PrtDot> dot;
    std::unique_ptr<PrtStdout> outline;
    std::unique_ptr<PrtProgress> progress;
    if (o.labels) {
        labels.reset(new PrtLabOut(stdOut, audio != nullptr));
        extra.push_back(labels.get());
    }
    if (o.phonemes) extra.push_back((phonemes = std::make_unique<PrtPhonemes>(stdoutStream)).get());
    if (o.graph) {
        dot = std::make_unique<PrtDot>(etts.getDebugDir());
        dot->shareDirectory(&etts.getDebugDirectory());
        extra.push_back(dot.get());
    }
    // In UTF-8, as every other output of the driver.
    if (o.outline) extra.push_back((outline = std::make_unique<PrtStdout>(stdoutStream)).get());

    if (o.ssml && audio) {
        // The whole input is one document, spoken with its prosody, pauses and marks.
        std::string doc;
        for (const std::string& t : o.texts) doc += (doc.empty() ? "" : " ") + t;
        char block[65536];
        for (const Input& in : inputs) {
            ssize_t n;
            while ((n = ::read(in.fd, block, sizeof block)) > 0) doc.append(block, static_cast<size_t>(n));
            if (n < 0) return failed("cannot read " + in.name + ": " + std::strerror(errno));
        }
        SsmlReader reader(!o.noNormalize);
        std::vector<SpeechSegment> segments;
        if (!reader.read(doc.data(), doc.size(), segments)) say(reader.error());
        if (words) {
            input = doc;
            words->beginRequest(0);
        }
        etts.speak(segments, *sink, static_cast<size_t>(o.chunk), etts.stopTicket(), etts.settings());
        return finish(false, etts.skippedAllForMemory());
    }
    bool skipped = false;
    bool noMemory = false;  // a request all of whose parts were skipped for memory (said by the engine)
    if (!o.texts.empty()) {
        std::string text;
        for (const std::string& t : o.texts) text += (text.empty() ? "" : " ") + t;
        std::string latin9;
        SpanMap spans;  // latin9's bytes to text's
        long long invalid = -1;
        if (o.latin9)
            latin9 = text;
        else
            invalid = Utf8Decoder::toLatin9(text.data(), text.size(), !o.noNormalize, latin9, spans);
        ibString source;
        source.setText(latin9);
        source.setSpans(&spans, nullptr);
        ibCapitals told(source);
        if (words) {
            input = text;
            words->beginRequest(0);
        }
        skipped = request(o.capitals ? static_cast<InBuffer&>(told) : source, extra, labels.get());
        noMemory = etts.skippedAllForMemory();
        warnInvalid("the text", invalid);
    }
    long long before = 0;
    const long long total = totalSize(inputs);
    for (const Input& in : inputs) {
        ibTextStream stream(in.fd, !o.latin9, !o.noNormalize);
        // The words' offsets count the bytes of every input from the first.
        if (words) stream.keepInput(&input);
        // The trace has standard error to itself.
        // Output on the same terminal would run into the line.  A line typed
        // at a terminal is a request of its own, spoken when it is entered.
        const bool typed = isatty(in.fd);
        stream.setLineWise(typed);
        const bool shown = !o.quiet && !o.trace && !typed && isatty(2) && !sameTerminal(1, 2);
        if (shown) {
            progress.reset(new PrtProgress(
                stderr, &stream, [this] { return audioBytes(); }, rate, before, total));
            extra.push_back(progress.get());
        }
        ibCapitals told(stream);
        do {
            stream.nextLine();
            if (words) words->beginRequest(static_cast<size_t>(before));
            skipped |= request(o.capitals ? static_cast<InBuffer&>(told) : stream, extra, labels.get());
            noMemory = noMemory || etts.skippedAllForMemory();
            stdoutStream.flush();
            stdOut.flush();
        } while (typed && !stream.atEnd() && !OutFile::anyFailed());
        if (shown) {
            extra.pop_back();
            progress.reset();
        }
        before += stream.bytesRead();
        if (stream.readError() != 0) return failed("cannot read " + in.name + ": " + std::strerror(stream.readError()));
        if (OutFile::anyFailed()) break;
        warnInvalid(in.name, stream.firstInvalid());
    }
    return finish(skipped, noMemory);
}

int Driver::finish(bool skipped, bool noMemory) {
    traceStream.flush();
    stdoutStream.flush();
    stdOut.flush();
    const size_t bytes = audioBytes();
    const bool wordsOk = !words || words->close();
    const bool fileOk = !file || file->close();
    const bool played = !player || player->close();
    // Nobody is listening any more: nothing to tell.
    if (OutFile::listenerGone()) return OK;
    if (!fileOk) return failed("cannot write " + file->output().name() + ": " + file->output().reason());
    if (!wordsOk) return failed("cannot write " + words->output().name() + ": " + words->output().reason());
    if (!played) return failed("cannot play: " + player->reason());
    if (stdOut.failed()) return failed("cannot write standard output: " + stdOut.reason());
    if (file && !o.quiet && audioPath != "-")
        std::fprintf(stderr, "etts: wrote %s: %zu samples, %.2f s at %u Hz\n", audioPath.c_str(), bytes / 2,
                     rate ? static_cast<double>(bytes / 2) / rate : 0.0, rate);
    if (noMemory) return FAILED;
    if (skipped) {
        say("a token too long for the scanner was left out; the text around it was spoken");
        return SKIPPED;
    }
    return OK;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away shows as EPIPE on the next write, which ends
    // the run quietly, instead of a signal.
    std::signal(SIGPIPE, SIG_IGN);
    Options o;
    std::string error;
    if (!parseOptions(argc, argv, o, error)) {
        say(error);
        std::fputs("Try 'etts --help' for more information.\n", stderr);
        return USAGE;
    }
    if (o.help) {
        std::fputs(HELP, stdout);
        return OK;
    }
    if (o.version) {
        std::printf("etts %s\nHTS Engine API %s\n", ETTS_VERSION, engineVersion().c_str());
        return OK;
    }
    try {
        Driver driver(o);
        return driver.run();
    } catch (...) {
        return failed("out of memory");
    }
}
