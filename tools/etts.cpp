// etts: the native driver, a speech tool for the desktop.  Speaks text from
// the command line, from files or from standard input through the library's
// debug request, and writes audio (WAV or raw PCM), phone lines, label lines
// or debug files as asked.  Standard output carries only what was asked for;
// messages go to standard error.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EttsGlobals.h"
#include "OutFile.h"
#include "PrtDot.h"
#include "PrtLabOut.h"
#include "PrtPhonemes.h"
#include "PrtProgress.h"
#include "PrtStdout.h"
#include "RawSoundDriver.h"
#include "UnicodeReader.h"
#include "Utf8Decoder.h"
#include "Utf8Writer.h"
#include "WavSoundDriver.h"
#include "ibString.h"
#include "ibTextStream.h"

namespace {

// Turns the command line into an Options record and lets one Driver carry out the run. Control
// passes from run(), which checks the data, opens the inputs, loads the voice and opens the audio
// output, to speak(), which attaches the printers and feeds the text to the library, and then to
// finish(), which flushes, closes and picks the exit status. The engine and its settings live in
// the global etts object, so they are set before any text is handed over. Failures on the way come
// back as exit statuses, while output trouble is collected by OutFile and judged at the end.
const char* const VERSION = "1.1.0";

// Exit statuses.
const int OK = 0;
const int FAILED = 1;   // data cannot be loaded, an input cannot be read or an output written
const int USAGE = 2;    // unknown option, missing or bad argument
const int SKIPPED = 3;  // spoken, but a token too long for the scanner was left out

// The defaults and ranges quoted here are typed in by hand; they have to change together with
// Options and the checks in parseOptions.
const char* const HELP =
    "usage: etts [options] [TEXT...]\n"
    "Speaks TEXT (the arguments, joined by spaces), else the files given with -f,\n"
    "else standard input, with an Estonian HTS voice.  Text is UTF-8; emoji and\n"
    "symbols that ISO-8859-15 lacks are read by their names.\n"
    "\n"
    "Input:\n"
    "  -f FILE          read text from FILE; repeatable; - is standard input\n"
    "                     etts -f book.txt --wav book.wav\n"
    "  --latin9         the text is ISO-8859-15 bytes, not UTF-8\n"
    "                     etts --latin9 -f vana.txt --raw vana.raw\n"
    "  --no-normalize   leave numbers, symbols and abbreviations as they are written\n"
    "                   (and skip emoji)\n"
    "                     etts --no-normalize --phonemes \"Kell 10:30\"\n"
    "Audio (16-bit mono at the voice's rate; FILE - is standard output):\n"
    "  --wav FILE       a RIFF WAV file; on a pipe its sizes say \"unknown length\"\n"
    "                     etts --wav - < book.txt | sox -t wav - book.ogg\n"
    "  --raw FILE       headerless signed 16-bit little-endian PCM\n"
    "                     etts --raw - \"Tere\" | aplay -r 16000 -f S16_LE\n"
    "  --chunk BYTES    audio chunk size handed over at a time (default 4096)\n"
    "                     etts --chunk 1024 --raw - \"Tere\" | aplay -r 16000 -f S16_LE\n"
    "  --rate PERCENT   speech rate, 25 to 400 (default 100; 200 is twice as fast)\n"
    "                     etts --rate 150 --wav kiire.wav \"Tere\"\n"
    "  --pitch PERCENT  pitch, 25 to 400 (default 100; 200 is an octave higher)\n"
    "                     etts --pitch 120 --wav korge.wav \"Tere\"\n"
    "Look inside (standard output; no audio unless --wav or --raw is given too):\n"
    "  --phonemes       per sentence one line of phones, \" - \" between syllables,\n"
    "                   \" | \" between words\n"
    "                     etts --phonemes \"Tere, maailm!\"\n"
    "  --labels         the full-context label lines, as the label files hold them\n"
    "                     etts --labels \"Tere, maailm!\" > tere.lab\n"
    "  --outline        an outline of every sentence tree\n"
    "                     etts --outline \"Tere, maailm!\"\n"
    "  --trace          the scanner's line per token, on standard error\n"
    "                     etts --trace --phonemes \"Tere.\" 2> trace.txt\n"
    "Debug files (written only when a directory is given):\n"
    "  --debug-dir DIR  label, mono label and phone sequence files into DIR\n"
    "                   (or set ETTS_DEBUG_DIR)\n"
    "                     etts --debug-dir /tmp/dbg \"#M#s1# Tere.\"\n"
    "  --graph          with a debug directory, also a Graphviz graph per sentence\n"
    "                     etts --debug-dir /tmp/dbg --graph \"Tere.\"\n"
    "Other:\n"
    "  --data DIR       data directory with vork.htsvoice, stems.gzxt, format.gzxt\n"
    "                   (default: the build's demo data)\n"
    "                     etts --data /opt/etts/data --wav out.wav \"Tere.\"\n"
    "  -q, --quiet      no progress line (shown on a terminal, not with --trace)\n"
    "                   and no summary on standard error\n"
    "                     etts --quiet --wav out.wav -f book.txt\n"
    "  --version        the version of etts and of the HTS engine\n"
    "  -h, --help       this text\n"
    "\n"
    "Exit status: 0 done; 1 the data cannot be loaded, an input cannot be read or\n"
    "an output cannot be written; 2 usage error; 3 spoken, but a token too long for\n"
    "the scanner (a pasted blob, say) was skipped.  A listener that goes away (etts ...\n"
    "| head) ends the run quietly with 0.\n";

// Filled by parseOptions and only read afterwards. An empty wav, raw or debugDir means that output
// was not asked for, and the checks rely on this.
struct Options {
    std::string data = ETTS_DEMO_DATA;
    std::string debugDir;
    std::string wav;
    std::string raw;
    std::vector<std::string> files;
    std::vector<std::string> texts;
    // In bytes, not samples: 4096 bytes are 2048 samples, or 128 ms at 16 kHz.
    int chunk = 4096;
    int rate = 100;   // speech rate in percent, as Android passes it
    int pitch = 100;  // pitch in percent
    bool noNormalize = false;
    bool graph = false;
    bool outline = false;
    bool latin9 = false;
    bool phonemes = false;
    bool labels = false;
    bool trace = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// The message is passed as an argument to a fixed format, so a percent sign in a file name is
// printed as it is.
void say(const std::string& message) {
    std::fprintf(stderr, "etts: %s\n", message.c_str());
}

// Returns the status so that a caller can report and leave in one statement. The caller's
// strerror(errno) is evaluated while the argument is built, before printing can change errno.
int failed(const std::string& message) {
    say(message);
    return FAILED;
}

// The options without an argument and what each turns on.
const struct {
    const char* name;
    // A pointer to member, applied as o.*flag, so two spellings can share one field. A new switch
    // needs a row here and a bool in Options, but no new branch in parseOptions.
    bool Options::*flag;
} FLAGS[] = {
    {"--help", &Options::help},         {"-h", &Options::help},           {"--version", &Options::version},
    {"--graph", &Options::graph},       {"--outline", &Options::outline}, {"--latin9", &Options::latin9},
    {"--phonemes", &Options::phonemes}, {"--labels", &Options::labels},   {"--trace", &Options::trace},
    {"--quiet", &Options::quiet},       {"-q", &Options::quiet},          {"--no-normalize", &Options::noNormalize},
};

// A whole number from lo to hi, the whole of v; false for anything else.
bool inRange(const std::string& v, long lo, long hi, int& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left from earlier
    // would reject a good number.
    errno = 0;
    const long n = std::strtol(v.c_str(), &end, 10);
    // "150" leaves end at the closing zero and passes; "150%" leaves it at the percent sign and
    // fails. An empty string also ends at the zero, with n = 0, hence its own test. On failure out
    // keeps its old value. The bounds have to fit an int for the cast below.
    if (v.empty() || *end || errno || n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

// Fills o; false (with the message in error) on a usage error.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        bool Options::*flag = nullptr;
        for (const auto& f : FLAGS)
            if (a == f.name) flag = f.flag;
        // Switches are settled before the options with a value, so the chain below sees only
        // arguments that are not in FLAGS.
        if (flag != nullptr) {
            o.*flag = true;
            continue;
        }
        // Takes the next argument whatever it looks like, so "-" works as a file name and a name
        // may start with a dash. It advances the loop's own i, which keeps the value from being
        // parsed again as an option.
        auto value = [&](std::string& out, const char* what) {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--data") {
            if (!value(o.data, "a directory")) return false;
        } else if (a == "--debug-dir") {
            if (!value(o.debugDir, "a directory")) return false;
            // An empty directory has to be refused here: further down, empty means "not given" and
            // would let ETTS_DEBUG_DIR take over.
            if (o.debugDir.empty()) return error = "--debug-dir needs a directory", false;
        } else if (a == "--wav") {
            if (!value(o.wav, "a file name (- for standard output)")) return false;
        } else if (a == "--raw") {
            if (!value(o.raw, "a file name (- for standard output)")) return false;
        } else if (a == "-f") {
            if (!value(v, "a file name (- for standard input)")) return false;
            o.files.push_back(v);
        } else if (a == "--chunk") {
            if (!value(v, "a size in bytes")) return false;
            // The lower limit of 2 bytes is one 16-bit sample.
            if (!inRange(v, 2, 1 << 24, o.chunk))
                return error = "--chunk must be a size from 2 to 16777216 bytes", false;
        } else if (a == "--rate" || a == "--pitch") {
            if (!value(v, "a percentage")) return false;
            // The range the library clamps to.
            if (!inRange(v, 25, 400, a == "--rate" ? o.rate : o.pitch))
                return error = a + " must be a percentage from 25 to 400 (100 is normal)", false;
        } else if (a == "--") {
            // Everything after "--" is text, even with a leading dash. The inner loop uses up the
            // arguments, so the outer one ends too.
            for (++i; i < argc; ++i) o.texts.push_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            // The size test lets a lone "-" through to the next branch, where it counts as text.
            return error = "unknown option " + a, false;
        } else {
            o.texts.push_back(a);
        }
    }
    // Leaves before the checks on combinations; otherwise a plain --help would be answered with
    // "nothing to do".
    if (o.help || o.version) return true;
    if (o.debugDir.empty()) {
        const char* env = std::getenv("ETTS_DEBUG_DIR");
        // The option wins over the environment. A directory from the environment also satisfies
        // --graph and counts as something to do in the last check.
        if (env != nullptr) o.debugDir = env;
    }
    if (!o.texts.empty() && !o.files.empty()) return error = "give the text either as arguments or with -f", false;
    if (o.graph && o.debugDir.empty()) return error = "--graph needs --debug-dir", false;
    if (!o.wav.empty() && !o.raw.empty()) return error = "give one of --wav and --raw", false;
    // Each bool adds 0 or 1: "--wav - --phonemes" gives 2 and is refused, "--wav out.wav
    // --phonemes" gives 1 and passes.
    int toStdout = (o.wav == "-") + (o.raw == "-") + o.phonemes + o.labels + o.outline;
    if (toStdout > 1)
        return error = "only one of --wav -, --raw -, --phonemes, --labels and --outline can use standard output",
               false;
    int stdinUsers = 0;
    for (const std::string& f : o.files) stdinUsers += f == "-";
    if (stdinUsers > 1) return error = "standard input can be read only once", false;
    if (o.wav.empty() && o.raw.empty() && !o.phonemes && !o.labels && !o.outline && o.debugDir.empty())
        return error = "nothing to do: give --wav, --raw, --phonemes, --labels, --outline or --debug-dir", false;
    return true;
}

// Follows symbolic links, so a link to a directory counts. Any failure of stat, such as a missing
// path, gives false.
bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p
bool makeDirectories(const std::string& path) {
    // Grows one character at a time and is tried at each slash and at the end: "/tmp/dbg" tries
    // "/tmp", then "/tmp/dbg". The empty piece before a leading slash is passed over, and a
    // doubled or trailing slash only names the same directory again.
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            // EEXIST is let pass because another process may create the directory between the test
            // and mkdir. If the name belongs to a plain file instead, the final isDirectory still
            // returns false.
            if (!partial.empty() && !isDirectory(partial) && mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
                return false;
        }
        if (i < path.size()) partial += path[i];
    }
    return isDirectory(path);
}

// The engine's own version, from the banner its header carries.
std::string engineVersion() {
    const std::string banner = HTS_COPYRIGHT;
    const size_t at = banner.find("Version ");
    if (at == std::string::npos) return "unknown";
    // 8 is the length of "Version ". A banner holding "Version 1.2 " would give "1.2"; if no space
    // or newline follows, the count is larger than what is left and substr takes the rest.
    const size_t from = at + 8;
    return banner.substr(from, banner.find_first_of(" \n", from) - from);
}

// One text input of the run: a file (or standard input) read as it goes.
struct Input {
    std::string name;
    int fd = -1;
    // Set only for descriptors opened by openInputs, so standard input is left open. Copies of an
    // Input share the descriptor; closing it is left to Driver.
    bool owned = false;
};

// Carries a single run. The destructor closes the inputs, so run() and speak() can return early at
// any point without doing so themselves.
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
    int finish(bool skipped);
    /* warnInvalid: one line when the input held bytes that are not UTF-8 */
    void warnInvalid(const std::string& name, long long at);

    // A reference, not a copy: the Options must outlive the Driver, as they do in main.
    const Options& o;
    std::vector<Input> inputs;
    // The order of these six members matters: each writer is built on an OutFile and each stream
    // on a writer. Members are built in the order declared and destroyed in reverse, so a stream
    // goes before what it writes through.
    OutFile errOut;
    OutFile stdOut;
    Utf8Writer traceBuf;
    std::ostream traceStream;
    Utf8Writer stdoutBuf;
    std::ostream stdoutStream;
    // Null when neither --wav nor --raw was given. Held by the base class, so speak() and finish()
    // handle both formats alike.
    std::unique_ptr<RawSoundDriver> audio;
    std::string audioPath;
    // The voice's sampling rate in Hz, known once the voice is loaded; not to be confused with
    // o.rate, the speech rate in percent.
    unsigned rate = 0;
};

// Opens every input before anything is spoken. As run() calls this ahead of creating the audio
// file, a mistyped input name cannot cost an existing recording. With text arguments the list
// stays empty and the input loop in speak() does nothing.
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
            // Opening a directory for reading succeeds and only the read would fail, so it is
            // caught here. The descriptor is not yet in inputs, where the destructor would find
            // it, and is closed by hand.
            if (fstat(in.fd, &st) == 0 && S_ISDIR(st.st_mode)) {
                ::close(in.fd);
                return failed("cannot read " + name + ": " + std::strerror(EISDIR));
            }
        }
        inputs.push_back(in);
    }
    return OK;
}

// at is a byte offset from 0 within that input; a negative one means nothing was wrong.
void Driver::warnInvalid(const std::string& name, long long at) {
    if (at < 0) return;
    say(name + ": not UTF-8 from byte " + std::to_string(at) +
        " on; such bytes were skipped (use --latin9 for ISO-8859-15 text)");
}

int Driver::run() {
    struct stat st;
    // When the path exists but is not a directory, stat succeeds and sets no errno. The zero put
    // here then selects ENOTDIR for the message.
    errno = 0;
    if (stat(o.data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return failed("cannot read data directory " + o.data + ": " + std::strerror(errno ? errno : ENOTDIR));
    const std::string voice = o.data + "/vork.htsvoice";
    // Tested ahead of loading because errno gives the exact reason here; after jniinit only the
    // number of voices tells that loading failed.
    if (access(voice.c_str(), R_OK) != 0) return failed("cannot read " + voice + ": " + std::strerror(errno));
    if (!o.debugDir.empty()) {
        etts.setDebugDir(o.debugDir);
        // The name is read back from etts, so the directory made is the one the library reports.
        if (!makeDirectories(etts.getDebugDir()))
            return failed("cannot create debug directory " + o.debugDir + ": " + std::strerror(errno));
    }
    if (int status = openInputs()) return status;

    errOut.attach(stderr, "standard error");
    stdOut.attach(stdout, "standard output");
    etts.jniinit(o.data.c_str());
    etts.setProsody(o.rate, o.pitch);  // after jniinit, which resets them
    etts.setNormalize(!o.noNormalize);
    HTSEng& engine = etts.getEngine();
    if (HTS_Engine_get_nvoices(&engine.engine) == 0) return failed("cannot load the voice " + voice);
    rate = static_cast<unsigned>(HTS_Engine_get_sampling_frequency(&engine.engine));

    if (!o.wav.empty()) {
        // Kept under its own type until opened, because the open that takes a sampling rate is not
        // in the base class. The header needs that rate, so the file is created only after the
        // voice has loaded.
        std::unique_ptr<WavSoundDriver> wav(new WavSoundDriver());
        if (!wav->open(o.wav, rate))
            return failed("cannot write " + wav->output().name() + ": " + wav->output().reason());
        audio = std::move(wav);
        audioPath = o.wav;
    } else if (!o.raw.empty()) {
        audio.reset(new RawSoundDriver());
        if (!audio->open(o.raw))
            return failed("cannot write " + audio->output().name() + ": " + audio->output().reason());
        audioPath = o.raw;
    }
    return speak();
}

int Driver::speak() {
    HTSEng& engine = etts.getEngine();
    etts.setTrace(o.trace ? &traceStream : nullptr);
    etts.setDebugFiles(!o.debugDir.empty());
    // With --labels its printer speaks, so the lines are made once.
    etts.setDebugSpeech(audio && !o.labels);
    // The engine gets a bare pointer while audio stays owned here, so it has to be withdrawn again
    // before the Driver goes.
    if (audio) engine.setCalback(audio.get(), static_cast<size_t>(o.chunk));

    // Made only when asked for: the outline printer writes a line even when
    // it is destroyed unused.
    std::vector<Printer*> extra;
    // These own the printers; extra only borrows them. They live until speak() returns, so the
    // pointers hold for each synteesi call.
    std::unique_ptr<PrtLabOut> labels;
    std::unique_ptr<PrtPhonemes> phonemes;
    std::unique_ptr<PrtDot> dot;
    std::unique_ptr<PrtStdout> outline;
    std::unique_ptr<PrtProgress> progress;
    if (o.labels) {
        labels.reset(new PrtLabOut(stdOut, audio != nullptr));
        labels->setHTSeng(&engine);
        extra.push_back(labels.get());
    }
    if (o.phonemes) extra.push_back((phonemes = std::make_unique<PrtPhonemes>(stdoutStream)).get());
    if (o.graph) extra.push_back((dot = std::make_unique<PrtDot>(etts.getDebugDir())).get());
    if (o.outline) extra.push_back((outline = std::make_unique<PrtStdout>()).get());

    bool skipped = false;
    if (!o.texts.empty()) {
        std::string text;
        // "Tere," and "maailm!" become "Tere, maailm!". No space is added while the text is still
        // empty.
        for (const std::string& t : o.texts) text += (text.empty() ? "" : " ") + t;
        Utf8Decoder decoder;
        std::string latin9;
        // The same three routes as in ibTextStream::readBuffer: bytes as they are, code points
        // through UnicodeReader so that symbols get names, or straight to Latin-9. On the decoding
        // routes finish() follows the last byte. With --latin9 the decoder is fed nothing and the
        // later warning stays silent.
        if (o.latin9) {
            latin9 = text;
        } else if (!o.noNormalize) {
            std::u32string cps;
            decoder.decode(text.data(), text.size(), cps);
            decoder.finish(cps);
            UnicodeReader::convert(cps.data(), cps.size(), latin9);
        } else {
            decoder.decode(text.data(), text.size(), latin9);
            decoder.finish(latin9);
        }
        ibString input;
        input.setText(latin9);
        // A negative result means a token was left out; it is not a failure to speak and ends as
        // status 3.
        skipped = etts.synteesi(input, extra) < 0;
        warnInvalid("the text", decoder.firstInvalid());
    }
    // Bytes of the inputs already done, handed to the progress printer as its starting point:
    // after a first file of 3000 bytes the second starts at 3000.
    long long before = 0;
    for (const Input& in : inputs) {
        // A new stream for each input, so a character cut off at the end of one file cannot run
        // into the next. It does not close the descriptor.
        ibTextStream input(in.fd, !o.latin9, !o.noNormalize);
        // The trace has standard error to itself.
        const bool tty = !o.quiet && !o.trace && isatty(2);
        if (tty) {
            progress.reset(new PrtProgress(stderr, &input, audio.get(), rate, before));
            extra.push_back(progress.get());
        }
        // The |= keeps an earlier skip on record and, unlike ||, still speaks this input once the
        // flag is set.
        skipped |= etts.synteesi(input, extra) < 0;
        if (tty) {
            // The progress printer points at input, which ends with this pass of the loop, so it
            // is removed and destroyed first. It was added last, which is why pop_back takes the
            // right one.
            extra.pop_back();
            progress.reset();
        }
        before += input.bytesRead();
        // A read error looks like the end of input to the scanner, so it has to be asked for. What
        // was read before it has already been spoken.
        if (input.readError() != 0) {
            engine.setCalback(nullptr, 0);
            return failed("cannot read " + in.name + ": " + std::strerror(input.readError()));
        }
        // After a failed output the stream reports an early end, so the remaining inputs are not
        // started; finish() finds the cause and the status.
        if (OutFile::anyFailed()) break;
        warnInvalid(in.name, input.firstInvalid());
    }
    // Takes back the pointer to audio before finish() closes it; the engine belongs to the global
    // etts and outlives this Driver.
    engine.setCalback(nullptr, 0);
    return finish(skipped);
}

// The order of the tests ranks the outcomes: a listener gone ends quietly with 0, then come lost
// audio, a failed standard output and last a skipped token, so a write error hides status 3.
int Driver::finish(bool skipped) {
    // The streams are emptied into the OutFiles first and stdOut after them; the other way round
    // their last text would miss the flush and the failed() test below.
    traceStream.flush();
    stdoutStream.flush();
    stdOut.flush();
    const size_t bytes = audio ? audio->bytesWritten() : 0;
    // Closed even when the listener has gone, and before any verdict, since closing can itself
    // reveal lost audio.
    const bool audioOk = !audio || audio->close();
    // Nobody is listening any more: nothing to tell.
    if (OutFile::listenerGone()) return OK;
    if (!audioOk) return failed("cannot write " + audio->output().name() + ": " + audio->output().reason());
    if (stdOut.failed()) return failed("cannot write standard output: " + stdOut.reason());
    // Two bytes make one sample: 64000 bytes are 32000 samples, 2.00 s at 16000 Hz. The test on
    // rate avoids a division by zero.
    if (audio && !o.quiet && audioPath != "-")
        std::fprintf(stderr, "etts: wrote %s: %zu samples, %.2f s at %u Hz\n", audioPath.c_str(), bytes / 2,
                     rate ? static_cast<double>(bytes / 2) / rate : 0.0, rate);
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
    // Declared outside the try block, so it outlives the Driver that refers to it.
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
    // Answered without loading any data, since the engine's version comes from a constant in its
    // header.
    if (o.version) {
        std::printf("etts %s\nHTS Engine API %s\n", VERSION, engineVersion().c_str());
        return OK;
    }
    try {
        // Lives inside the try block, so an exception destroys it, and closes the inputs, before
        // the message is printed.
        Driver driver(o);
        return driver.run();
    } catch (...) {
        return failed("out of memory");
    }
}
