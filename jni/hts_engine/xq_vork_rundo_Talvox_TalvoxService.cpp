#include "xq_vork_rundo_Talvox_TalvoxService.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "EttsLog.h"
#include "HTSEngSoundDriver.h"
#include "UnicodeReader.h"

namespace {

// Waiting for the lock from inside the callback would wait for itself.
void logNested(const char* entry) {
    EttsLog::format("%s: called from inside audioAvailable of a running request; refused", entry);
}

// Holds the characters of a Java string for the length of a native call,
// as Get hands them out and Release takes them back.
template <typename Char, const Char* (JNIEnv::*Get)(jstring, jboolean*), void (JNIEnv::*Release)(jstring, const Char*)>
class JStringHold {
public:
    JStringHold(JNIEnv* env, jstring s) : env_(env), s_(s), chars_(s ? (env->*Get)(s, nullptr) : nullptr) {}
    ~JStringHold() { release(); }
    void release() {
        if (chars_) (env_->*Release)(s_, chars_);
        chars_ = nullptr;
    }
    const Char* get() const { return chars_; }

private:
    JStringHold(const JStringHold&) = delete;
    JStringHold& operator=(const JStringHold&) = delete;
    JNIEnv* env_;
    jstring s_;
    const Char* chars_;
};

// The UTF-8 bytes and the UTF-16 code units of a Java string.
using JStringUtf = JStringHold<char, &JNIEnv::GetStringUTFChars, &JNIEnv::ReleaseStringUTFChars>;
using JStringChars = JStringHold<jchar, &JNIEnv::GetStringChars, &JNIEnv::ReleaseStringChars>;

}  // namespace

static_assert(std::is_same<jchar, unsigned short>::value, "to_iso and cnv take a jchar as an unsigned short");

extern "C" JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_InitHTS(JNIEnv* env, jclass,
                                                                                  jstring dataroot) {
    EttsLog::line("c++ init");
    if (!dataroot) {
        EttsLog::line("InitHTS: no data directory given (null); nothing loaded");
        return 0;
    }
    JStringUtf path(env, dataroot);
    if (!path.get()) {
        EttsLog::line("InitHTS: the data directory could not be read; nothing loaded");
        return 0;
    }
    // Refused before the facade would refuse it, so the log tells a
    // refusal from a load that failed (which the facade reports itself).
    if (etts.insideRequest()) {
        logNested("InitHTS");
        return 0;
    }
    try {
        return etts.jniinit(path.get()) ? 1 : 0;
    } catch (...) {
        // Nothing may unwind into the Java VM.
        EttsLog::line("InitHTS: loading failed (out of memory)");
    }
    return 0;
}

extern "C" JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SynthHTS(JNIEnv* env, jclass, jstring text,
                                                                                   jint maxbufflen, jobject cb) {
    // Taken first, so that a StopHTS at any time after the call began ends it.
    const unsigned long ticket = etts.stopTicket();
    EttsLog::line("c++ synt");
    if (!text) {
        EttsLog::line("SynthHTS: no text given (null); nothing spoken");
        return 1;
    }
    JStringChars utf16(env, text);
    if (!utf16.get()) {
        EttsLog::line("SynthHTS: the text could not be read; nothing spoken");
        return 1;
    }
    const jsize len = env->GetStringLength(text);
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
        EttsLog::line("SynthHTS: no memory for the text; nothing spoken");
        return 1;
    }
    // Never the text itself: the system log is readable by other programs.
    EttsLog::format("text of %d characters", static_cast<int>(len));
    utf16.release();

    try {
        HTSEngSoundDriver soundDriver;
        soundDriver.setJniCallback(env, maxbufflen, cb);
        // setJniCallback rounds and checks the size; the module must use the
        // very size the Java array was made for.
        if (!etts.jnisynt(txt.c_str(), soundDriver, soundDriver.getChunkSize(), ticket)) logNested("SynthHTS");
    } catch (...) {
        EttsLog::line("SynthHTS: synthesis failed (out of memory)");
    }
    return 1;
}

extern "C" JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_ShutdownHTS(JNIEnv*, jclass) {
    try {
        if (!etts.jnishut()) logNested("ShutdownHTS");
    } catch (...) {
        EttsLog::line("ShutdownHTS: failed");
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

extern "C" JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SetPunctuationHTS(JNIEnv*, jclass,
                                                                                            jint level) {
    if (level < 0 || level > static_cast<jint>(PunctuationReader::Level::all)) return;
    etts.setPunctuation(PunctuationReader::marksOf(static_cast<PunctuationReader::Level>(level)));
}
