#ifndef SDLOG_H
#define SDLOG_H

#include <string>

// The output module's log.  speech-dispatcher sends a module's standard
// error into the module's log file; "DEBUG ON file" adds a file of our own.
// Lines name what happened, never the text being spoken.
class SdLog {
public:
    /* say: writes "sd_etts: message" when level is at most the level set (1 errors .. 5 everything) */
    static void say(int level, const std::string& message);
    /* setLevel: the most detailed level written from now on */
    static void setLevel(int level);
    /* openFile: also writes to path (appending) from now on; false when it cannot be opened */
    static bool openFile(const std::string& path);
    /* closeFile: stops writing to the file of openFile */
    static void closeFile();
};

#endif
