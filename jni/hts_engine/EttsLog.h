#ifndef ETTSLOG_H
#define ETTSLOG_H

#include <string>

// The library's one way to say something: every message line (a load that
// failed and why, a refused call, the engine wrapper's errors) goes to the
// Android log with the tag "HTS_API" at priority warning.  Debian's liblog
// writes the same lines to standard error; a build without liblog writes
// them there itself.  A message never carries the user's text.
class EttsLog {
public:
    /* line: logs text (one line, without its line feed) */
    static void line(const char* text);
    /* line: logs text (one line, without its line feed) */
    static void line(const std::string& text) { line(text.c_str()); }
    /* format: logs the printf-style line fmt; a line longer than 1023 bytes is cut there */
    static void format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
};

#endif
