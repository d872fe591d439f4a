// etts: the native driver.  Speaks text from the command line or from
// standard input through the library's debug request, writing the label,
// mono label and phoneme sequence files into the debug output directory, and
// optionally the audio into a WAV file.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "PrtDot.h"
#include "PrtStdout.h"
#include "Utf8Latin9Buf.h"
#include "WavSoundDriver.h"
#include "ibStdin.h"
#include "ibString.h"
#include "EttsGlobals.h"

namespace {

const char* const USAGE =
    "usage: etts [options] [TEXT...]\n"
    "Speaks TEXT (or, without TEXT, standard input) with an Estonian HTS voice.\n"
    "\n"
    "  --data DIR        data directory with vork.htsvoice, stems.gzxt, format.gzxt\n"
    "                    (default: the demo data directory of the build)\n"
    "  --debug-dir DIR   where label, mono label, sequence and graph files go\n"
    "                    (default: $ETTS_DEBUG_DIR or /tmp/etts-debug/)\n"
    "  --wav FILE        write the audio of every sentence into one WAV file\n"
    "  --chunk BYTES     audio chunk size for --wav (default 4096)\n"
    "  --graph           also write a Graphviz graph (and PNG) per sentence\n"
    "  --outline         also print an outline of every sentence tree\n"
    "  --latin9          the text is ISO-8859-15 already, not UTF-8\n"
    "  --no-normalize    leave numbers, symbols and abbreviations as they are written\n"
    "  --help            this text\n"
    "\n"
    "Text is UTF-8 unless --latin9 is given; it is converted to Latin-9 like Java\n"
    "text, and characters outside Latin-9 are dropped.\n";

struct Options {
    std::string data = ETTS_DEMO_DATA;
    std::string debugDir;
    std::string wav;
    int chunk = 4096;
    bool graph = false;
    bool outline = false;
    bool latin9 = false;
    std::vector<std::string> texts;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "etts: %s\n", message.c_str());
    return 2;
}

// Returns 0 when the options are usable, otherwise the exit status.
int parseOptions(int argc, char** argv, Options& o, bool& help) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--data") {
            if (!value(o.data)) return fail("--data needs a directory");
        } else if (a == "--debug-dir") {
            if (!value(o.debugDir)) return fail("--debug-dir needs a directory");
        } else if (a == "--wav") {
            if (!value(o.wav)) return fail("--wav needs a file name");
        } else if (a == "--chunk") {
            std::string n;
            if (!value(n)) return fail("--chunk needs a size in bytes");
            char* end = nullptr;
            long v = std::strtol(n.c_str(), &end, 10);
            if (*end || v < 2 || v > (1 << 24)) return fail("--chunk must be a size from 2 to 16777216 bytes");
            o.chunk = static_cast<int>(v);
        } else if (a == "--graph") {
            o.graph = true;
        } else if (a == "--outline") {
            o.outline = true;
        } else if (a == "--latin9") {
            o.latin9 = true;
        } else if (a == "--no-normalize") {
            etts.setNormalize(false);
        } else if (a == "--") {
            for (++i; i < argc; ++i) o.texts.push_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("unknown option " + a + " (see --help)");
        } else {
            o.texts.push_back(a);
        }
    }
    return 0;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p
bool makeDirectories(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && !isDirectory(partial) && mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
                return false;
        }
        if (i < path.size()) partial += path[i];
    }
    return isDirectory(path);
}

int run(const Options& o) {
    if (!isDirectory(o.data)) return fail("cannot read data directory " + o.data);
    if (access((o.data + "/vork.htsvoice").c_str(), R_OK) != 0)
        return fail("no readable voice " + o.data + "/vork.htsvoice");
    if (!o.debugDir.empty()) etts.setDebugDir(o.debugDir);
    if (!makeDirectories(etts.getDebugDir())) return fail("cannot create debug directory " + etts.getDebugDir());

    etts.jniinit(o.data.c_str());
    HTSEng& engine = etts.getEngine();

    const unsigned rate = static_cast<unsigned>(HTS_Engine_get_sampling_frequency(&engine.engine));
    WavSoundDriver wav;
    if (!o.wav.empty()) {
        if (!wav.open(o.wav, rate)) return fail("cannot write " + o.wav + ": " + std::strerror(errno));
        engine.setCalback(&wav, static_cast<size_t>(o.chunk));
    }

    // Made only when asked for: the outline printer writes a line even when
    // it is destroyed unused.
    std::vector<Printer*> extra;
    std::unique_ptr<PrtDot> dot;
    std::unique_ptr<PrtStdout> outline;
    if (o.graph) extra.push_back((dot = std::make_unique<PrtDot>(etts.getDebugDir())).get());
    if (o.outline) extra.push_back((outline = std::make_unique<PrtStdout>()).get());

    if (o.texts.empty()) {
        Utf8Latin9Buf converted(std::cin.rdbuf());
        std::istream in(&converted);
        ibStdin input(o.latin9 ? std::cin : in);
        etts.synteesi(input, extra);
    } else {
        for (const std::string& t : o.texts) {
            ibString input;
            input.setTextAND((o.latin9 ? t : Utf8Latin9Buf::toLatin9(t)).c_str());
            etts.synteesi(input, extra);
        }
    }
    engine.setCalback(nullptr, 0);

    std::fflush(stdout);  // the scanner's trace lines come before the summary
    if (!o.wav.empty()) {
        size_t bytes = wav.bytesWritten();
        if (!wav.close()) return fail("could not finish " + o.wav);
        std::fprintf(stderr, "etts: wrote %s: %zu samples, %.2f s at %u Hz\n", o.wav.c_str(), bytes / 2,
                     rate ? static_cast<double>(bytes / 2) / rate : 0.0, rate);
        if (bytes == 0) return fail("no audio was produced");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool help = false;
    if (int status = parseOptions(argc, argv, o, help)) {
        std::fputs(USAGE, stderr);
        return status;
    }
    if (help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    try {
        return run(o);
    } catch (...) {
        return fail("out of memory");
    }
}
