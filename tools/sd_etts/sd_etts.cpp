// sd_etts: the speech-dispatcher output module of the Estonian voice.  The
// server starts it as "sd_etts CONFIGFILE" and talks to it on standard input
// and output (the module protocol); the audio goes to the server in the
// protocol's audio messages, so the module needs no sound device.  Messages
// go to standard error, which the server keeps as the module's log.

#include <dotconf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "NearExe.h"
#include "SdLog.h"
#include "SdOutput.h"
#include "SdProtocol.h"
#include "SdSpeaker.h"

namespace {

struct Config {
    std::string dataDir;  // EttsDataDir; empty: not set
    std::string voiceName = "eesti";
    long chunk = 1024;  // samples per audio message: 64 ms at 16 kHz
    bool warmUp = true;  // letters and key names into the audio cache in idle time
};

DOTCONF_CB(onDataDir) {
    static_cast<Config*>(ctx)->dataDir = cmd->data.str;
    return nullptr;
}

DOTCONF_CB(onVoiceName) {
    // The name is a field of LIST VOICES' tab-separated line.
    for (const char* p = cmd->data.str; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f)
            return "EttsVoiceName must hold no tab, line end or other control character; the name stays eesti";
    static_cast<Config*>(ctx)->voiceName = cmd->data.str;
    return nullptr;
}

DOTCONF_CB(onAudioChunk) {
    if (cmd->data.value < 0 || cmd->data.value > 1 << 20) return "EttsAudioChunk must be 0 to 1048576 samples";
    static_cast<Config*>(ctx)->chunk = cmd->data.value;
    return nullptr;
}

DOTCONF_CB(onWarmUp) {
    static_cast<Config*>(ctx)->warmUp = cmd->data.value != 0;
    return nullptr;
}

const configoption_t OPTIONS[] = {{"EttsDataDir", ARG_STR, onDataDir, nullptr, CTX_ALL},
                                  {"EttsVoiceName", ARG_STR, onVoiceName, nullptr, CTX_ALL},
                                  {"EttsAudioChunk", ARG_INT, onAudioChunk, nullptr, CTX_ALL},
                                  {"EttsWarmUp", ARG_TOGGLE, onWarmUp, nullptr, CTX_ALL},
                                  {"", 0, nullptr, nullptr, 0}};  // LAST_OPTION, spelt out for -Wextra

// Whether path is a regular file, looked at without waiting: dotconf's
// fopen would wait forever for a writer to a FIFO, before INIT is answered.
// A file that cannot be opened is dotconf's to report.
bool notRegular(const char* path) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return !regular;
}

// Reads the module's configuration file; a missing file leaves the defaults.
void readConfig(const char* path, Config& config) {
    if (notRegular(path)) {
        SdLog::say(1, std::string("the configuration ") + path + " is not a regular file; using the defaults");
        return;
    }
    configfile_t* file = dotconf_create(const_cast<char*>(path), OPTIONS, &config, CASE_INSENSITIVE);
    if (file == nullptr) {
        SdLog::say(2, std::string("cannot read the configuration ") + path + "; using the defaults");
        return;
    }
    if (dotconf_command_loop(file) == 0) SdLog::say(1, std::string("errors in the configuration ") + path);
    dotconf_cleanup(file);
}

// The data directory: EttsDataDir, else ETTS_DATA, else the demo data
// installed beside the module (found relative to it, so that an install
// under another prefix, or moved, finds its own), else the build tree's,
// else where the configured prefix puts it.  A place named but missing is
// said, and the next one taken; when none is there, the first, so that the
// failed load names it.
std::string findDataDir(const std::string& configured) {
    std::vector<std::string> places;
    if (!configured.empty()) places.push_back(configured);
    const char* env = std::getenv("ETTS_DATA");
    if (env != nullptr && *env) places.push_back(env);
    const size_t named = places.size();
    for (const char* near : {ETTS_MODULE_DATA_NEAR_EXE, ETTS_BUILD_DATA_NEAR_EXE}) {
        const std::string place = NearExe::resolve(near);
        if (!place.empty()) places.push_back(place);
    }
    places.push_back(ETTS_MODULE_DATA);
    for (size_t i = 0; i < places.size(); ++i) {
        if (!NearExe::isDirectory(places[i])) continue;
        if (i > 0 && named > 0)
            SdLog::say(2, "the data directory " + places.front() + " is missing; using " + places[i]);
        return places[i];
    }
    return places.front();
}

}  // namespace

int main(int argc, char** argv) {
    // A server that went away shows as a failed write, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // Which characters are capital letters: the protocol's text is UTF-8,
    // whatever the server's environment says.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        SdLog::say(2, "no C.UTF-8 locale: capital letters beyond ASCII are not told apart");
    Config config;
    if (argc >= 2) readConfig(argv[1], config);
    // The protocol gets standard output to itself: whatever else would
    // write there (a library's stray line) goes to the log instead.
    const int channel = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (channel < 0 || dup2(2, 1) < 0) {
        SdLog::say(1, "cannot set up standard output");
        return 1;
    }
    try {
        SdOutput out(channel);
        SdSpeaker speaker(out, static_cast<size_t>(config.chunk), config.warmUp);
        SdProtocol protocol(0, out, speaker, findDataDir(config.dataDir), config.voiceName);
        return protocol.run();
    } catch (...) {
        SdLog::say(1, "out of memory");
        return 1;
    }
}
