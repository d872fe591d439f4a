#include "EttsLog.h"

#include <cstdarg>
#include <cstdio>

#ifdef ETTS_HAVE_LIBLOG
#include <android/log.h>
#endif

void EttsLog::line(const char* text) {
    if (text == nullptr) text = "";
#ifdef ETTS_HAVE_LIBLOG
    __android_log_write(ANDROID_LOG_WARN, "HTS_API", text);
#else
    // One call, so that lines of two threads do not interleave.
    std::fprintf(stderr, "%s\n", text);
#endif
}

void EttsLog::format(const char* fmt, ...) {
    // On the stack: a message about memory running out must not need any.
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    line(buf);
}
