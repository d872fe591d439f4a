#ifndef ANDROIDLOG_H
#define ANDROIDLOG_H

// The Android log call.  On Android it comes from the platform's liblog; on
// the desktop AndroidLog.cpp supplies it and writes one line to standard error.
#ifdef __ANDROID__
#include <android/log.h>
#else
extern "C" {
/* __android_log_write: writes "<priority letter>/<tag>: <text>" as one line to standard error; returns 1 */
int __android_log_write(int prio, const char* tag, const char* text);
}
#endif

/* ANDROID_LOG_WARN: the priority of every line the entry points write */
#ifndef __ANDROID__
enum { ANDROID_LOG_WARN = 5 };
#endif

#endif
