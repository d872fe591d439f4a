#include "xq_vork_rundo_Talvox_TalvoxService.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include <android/log.h>
#include "HTSEngSoundDriver.h"
#include "UnicodeReader.h"

namespace {

const char* const LOG_TAG = "HTS_API";

void logLine(const char* text) {
    __android_log_write(ANDROID_LOG_WARN, LOG_TAG, text);
}

// Waiting for the lock from inside the callback would wait for itself.
void logNested(const char* entry) {
    char line[128];
    std::snprintf(line, sizeof line, "%s: called from inside audioAvailable of a running request; refused", entry);
    logLine(line);
}

// Holds the UTF-8 bytes of a Java string for the length of a native call.
class JStringUtf {
public:
    JStringUtf(JNIEnv* env, jstring s) : env_(env), s_(s), chars_(s ? env->GetStringUTFChars(s, nullptr) : nullptr) {}
    ~JStringUtf() {
        if (chars_) env_->ReleaseStringUTFChars(s_, chars_);
    }
    const char* get() const { return chars_; }

private:
    JStringUtf(const JStringUtf&) = delete;
    JStringUtf& operator=(const JStringUtf&) = delete;
    JNIEnv* env_;
    jstring s_;
    const char* chars_;
};

// Holds the UTF-16 code units of a Java string for the length of a native call.
class JStringChars {
public:
    JStringChars(JNIEnv* env, jstring s)
        : env_(env),
          s_(s),
          chars_(s ? env->GetStringChars(s, nullptr) : nullptr),
          len_(chars_ ? env->GetStringLength(s) : 0) {}
    ~JStringChars() { release(); }
    void release() {
        if (chars_) env_->ReleaseStringChars(s_, chars_);
        chars_ = nullptr;
    }
    const jchar* get() const { return chars_; }
    jsize length() const { return len_; }

private:
    JStringChars(const JStringChars&) = delete;
    JStringChars& operator=(const JStringChars&) = delete;
    JNIEnv* env_;
    jstring s_;
    const jchar* chars_;
    jsize len_;
};

}  // namespace

static_assert(std::is_same<jchar, unsigned short>::value, "to_iso and cnv take a jchar as an unsigned short");

extern "C" JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_InitHTS(JNIEnv* env, jclass,
                                                                                  jstring dataroot) {
    logLine("c++ init");
    if (!dataroot) {
        logLine("InitHTS: no data directory given (null); nothing loaded");
        return 1;
    }
    JStringUtf path(env, dataroot);
    if (!path.get()) {
        logLine("InitHTS: the data directory could not be read; nothing loaded");
        return 1;
    }
    try {
        if (!etts.jniinit(path.get())) logNested("InitHTS");
    } catch (...) {
        // Nothing may unwind into the Java VM.
        logLine("InitHTS: loading failed (out of memory)");
    }
    return 1;
}

extern "C" JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SynthHTS(JNIEnv* env, jclass, jstring text,
                                                                                   jint maxbufflen, jobject cb) {
    // Taken first, so that a StopHTS at any time after the call began ends it.
    const unsigned long ticket = etts.stopTicket();
    logLine("c++ synt");
    if (!text) {
        logLine("SynthHTS: no text given (null); nothing spoken");
        return 1;
    }
    JStringChars utf16(env, text);
    if (!utf16.get()) {
        logLine("SynthHTS: the text could not be read; nothing spoken");
        return 1;
    }
    const jsize len = utf16.length();
    std::string txt;
    try {
        if (etts.getNormalize()) {
            // Emoji and symbols Latin-9 lacks are read by their names.
            UnicodeReader::convertUtf16(utf16.get(), static_cast<size_t>(len), txt);
        } else {
            txt.resize(static_cast<size_t>(len));
            // A U+0000 would end the NUL-terminated text there; as a space it
            // is a gap between tokens like the other control characters.
            for (jsize i = 0; i < len; ++i) txt[i] = utf16.get()[i] == 0 ? ' ' : cnv(utf16.get()[i]);
        }
    } catch (...) {
        logLine("SynthHTS: no memory for the text; nothing spoken");
        return 1;
    }
    // Never the text itself: the system log is readable by other programs.
    char line[48];
    std::snprintf(line, sizeof line, "text of %d characters", static_cast<int>(len));
    logLine(line);
    utf16.release();

    try {
        HTSEngSoundDriver soundDriver;
        soundDriver.setJniCallback(env, maxbufflen, cb);
        // setJniCallback rounds and checks the size; the module must use the
        // very size the Java array was made for.
        if (!etts.jnisynt(txt.c_str(), soundDriver, soundDriver.getChunkSize(), ticket)) logNested("SynthHTS");
    } catch (...) {
        logLine("SynthHTS: synthesis failed (out of memory)");
    }
    return 1;
}

extern "C" JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_ShutdownHTS(JNIEnv*, jclass) {
    try {
        if (!etts.jnishut()) logNested("ShutdownHTS");
    } catch (...) {
        logLine("ShutdownHTS: failed");
    }
}

extern "C" JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_StopHTS(JNIEnv*, jclass) {
    etts.stop();
}

extern "C" JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SetProsodyHTS(JNIEnv*, jclass, jint rate,
                                                                                        jint pitch) {
    etts.setProsody(rate, pitch);
}

extern "C" JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_GetSampleRateHTS(JNIEnv*, jclass) {
    return static_cast<jint>(etts.getSampleRate());
}

extern "C" JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SetNormalizeHTS(JNIEnv*, jclass,
                                                                                          jboolean on) {
    etts.setNormalize(on != JNI_FALSE);
}

extern "C" JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SetPhraseStreamingHTS(JNIEnv*, jclass,
                                                                                                jboolean on) {
    etts.setPhraseStreaming(on != JNI_FALSE);
}
