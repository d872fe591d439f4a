#include "AndroidLog.h"

#include <cstdio>
#include <string>

// Desktop stand-in for Android's liblog: one line per message on standard
// error, in logcat's brief format, so priority and tag stay visible.
extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
    static const char letters[] = "??VDIWEF";
    char letter = (prio >= 0 && prio < 8) ? letters[prio] : '?';
    std::string line;
    line += letter;
    line += '/';
    line += tag ? tag : "";
    line += ": ";
    line += text ? text : "";
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return 1;
}
