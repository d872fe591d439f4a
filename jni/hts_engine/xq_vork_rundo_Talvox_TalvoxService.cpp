#include "xq_vork_rundo_Talvox_TalvoxService.h"

#include <memory>
#include <new>

#include "AndroidLog.h"

namespace {

const char* const LOG_TAG = "HTS_API";

void logLine(const char* text) {
    __android_log_write(ANDROID_LOG_WARN, LOG_TAG, text);
}

// The 96 code points that ISO-8859-15 assigns to the bytes 0xA0..0xFF.  It is
// Latin-1 except for the eight bytes Latin-9 gave to the euro sign, Š š Ž ž,
// Œ œ and Ÿ.
std::unordered_map<jchar, char> makeToIso() {
    std::unordered_map<jchar, char> m;
    for (int b = 0xA0; b <= 0xFF; ++b) m[static_cast<jchar>(b)] = static_cast<char>(b);
    static const struct {
        jchar latin1;
        jchar latin9;
    } replaced[] = {
        {0x00A4, 0x20AC}, {0x00A6, 0x0160}, {0x00A8, 0x0161}, {0x00B4, 0x017D},
        {0x00B8, 0x017E}, {0x00BC, 0x0152}, {0x00BD, 0x0153}, {0x00BE, 0x0178},
    };
    for (const auto& r : replaced) {
        m.erase(r.latin1);
        m[r.latin9] = static_cast<char>(r.latin1);
    }
    return m;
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

// Construction order matters: the facade first (its engine wrapper
// initialises an empty engine), then the conversion map, then the analyser.
// All three live in this one source so the order is the definition order.
Nivo_tts etts;
const std::unordered_map<jchar, char> to_iso = makeToIso();
LispAna Nivo_tts::analyys;

char cnv(jchar sf) {
    if (sf < 0x80) return static_cast<char>(sf);
    auto it = to_iso.find(sf);
    if (it != to_iso.end()) return it->second;
    // Not in Latin-9 (C1 controls, the eight replaced Latin-1 characters,
    // anything beyond, each surrogate half): the cent sign, which the
    // scanner drops as a gap between tokens.
    return static_cast<char>(0xA2);
}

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
        etts.jniinit(path.get());
    } catch (...) {
        // Nothing may unwind into the Java VM.
        logLine("InitHTS: loading failed (out of memory)");
    }
    return 1;
}

extern "C" JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SynthHTS(JNIEnv* env, jclass clazz,
                                                                                   jstring text, jint maxbufflen,
                                                                                   jobject cb) {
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
    std::unique_ptr<char[]> txt(new (std::nothrow) char[static_cast<size_t>(len) + 1]);
    if (!txt) {
        logLine("SynthHTS: no memory for the text; nothing spoken");
        return 1;
    }
    for (jsize i = 0; i < len; ++i) txt[i] = cnv(utf16.get()[i]);
    txt[len] = 0;
    logLine(txt.get());
    utf16.release();

    try {
        etts.jnisynt(env, clazz, txt.get(), maxbufflen, cb);
    } catch (...) {
        logLine("SynthHTS: synthesis failed (out of memory)");
    }
    return 1;
}

extern "C" JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_ShutdownHTS(JNIEnv*, jclass) {}
