#include "xq_vork_rundo_Talvox_TalvoxService.h"

#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "EttsLog.h"
#include "HTSEngSoundDriver.h"
#include "SayAs.h"
#include "SpeechSegment.h"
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

// Appends the len UTF-16 code units at utf16 to txt as Latin-9, as the front
// end reads a request's text (normalizing or not), noting in spans where each
// byte came from, the units counted from base; may throw std::bad_alloc.
void appendLatin9(const jchar* utf16, jsize len, bool normalize, std::string& txt, SpanMap& spans, size_t base) {
    if (normalize) {
        // Emoji and symbols Latin-9 lacks are read by their names.
        UnicodeReader::convertUtf16(utf16, static_cast<size_t>(len), txt, spans, base);
        return;
    }
    // A U+0000 would end the NUL-terminated text there; as a space it is a
    // gap between tokens like the other control characters.
    for (jsize i = 0; i < len; ++i) txt += utf16[i] == 0 ? ' ' : cnv(utf16[i]);
    spans.add(static_cast<size_t>(len), base, base + static_cast<size_t>(len), true);
}

// The element i of a String[] for the length of a native call; null when
// the array or the element is.
class JArrayString {
public:
    JArrayString(JNIEnv* env, jobjectArray a, jsize i)
        : env_(env), s_(a ? static_cast<jstring>(env->GetObjectArrayElement(a, i)) : nullptr) {}
    ~JArrayString() {
        // A long request must not fill the call's table of local references.
        if (s_) env_->DeleteLocalRef(s_);
    }
    jstring get() const { return s_; }

private:
    JArrayString(const JArrayString&) = delete;
    JArrayString& operator=(const JArrayString&) = delete;
    JNIEnv* env_;
    jstring s_;
};

// The text of SynthSegmentsHTS's pieces as Latin-9, each piece with an
// interpretation rewritten as SSML's say-as reads it.  False, with why set,
// when the arrays cannot be read.
bool segmentText(JNIEnv* env, jobjectArray texts, jobjectArray interpretAs, jobjectArray formats, bool normalize,
                 std::string& txt, SpanMap& spans, jsize& chars, const char*& why) {
    const jsize n = texts ? env->GetArrayLength(texts) : 0;
    if (!texts || (interpretAs && env->GetArrayLength(interpretAs) != n) ||
        (formats && env->GetArrayLength(formats) != n)) {
        why = "the texts are missing, or the interpretations or formats are not one for each";
        return false;
    }
    chars = 0;
    for (jsize i = 0; i < n; ++i) {
        JArrayString text(env, texts, i);
        if (!text.get()) continue;
        JStringChars utf16(env, text.get());
        if (!utf16.get()) return why = "a text could not be read", false;
        const jsize len = env->GetStringLength(text.get());
        const size_t from = static_cast<size_t>(chars);
        chars += len;
        JArrayString kind(env, interpretAs, i);
        JStringUtf kindChars(env, kind.get());
        if (!kindChars.get() || !*kindChars.get()) {
            appendLatin9(utf16.get(), len, normalize, txt, spans, from);
            continue;
        }
        std::string piece;
        SpanMap unused;
        appendLatin9(utf16.get(), len, normalize, piece, unused, from);
        JArrayString format(env, formats, i);
        JStringUtf formatChars(env, format.get());
        // Every word of an interpreted piece comes from the whole piece.
        const std::string read = SayAs::read(piece, kindChars.get(), formatChars.get());
        txt += read;
        spans.add(read.size(), from, static_cast<size_t>(chars), false);
    }
    return true;
}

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
    // "" would name the files "/stems.gzxt" and so on, at the root: the C
    // interface refuses it too.
    if (!*path.get()) {
        EttsLog::line("InitHTS: no data directory given (empty); nothing loaded");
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
    // So are the settings: the request keeps them, whatever is set while it runs.
    const RequestSettings settings = etts.settings();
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
    SpeechSegment segment;
    try {
        appendLatin9(utf16.get(), len, settings.normalize, segment.text, segment.spans, 0);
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
        if (!etts.jnisynt(std::move(segment), soundDriver, soundDriver.getChunkSize(), ticket, settings))
            logNested("SynthHTS");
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

extern "C" JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SynthSegmentsHTS(
    JNIEnv* env, jclass, jobjectArray texts, jobjectArray interpretAs, jobjectArray formats, jint maxbufflen,
    jobject cb) {
    const unsigned long ticket = etts.stopTicket();
    const RequestSettings settings = etts.settings();
    std::vector<SpeechSegment> segments(1);
    jsize chars = 0;
    const char* why = nullptr;
    try {
        if (!segmentText(env, texts, interpretAs, formats, settings.normalize, segments[0].text, segments[0].spans,
                         chars, why)) {
            EttsLog::format("SynthSegmentsHTS: %s; nothing spoken", why);
            return 0;
        }
    } catch (...) {
        EttsLog::line("SynthSegmentsHTS: no memory for the text; nothing spoken");
        return 0;
    }
    // Never the text itself: the system log is readable by other programs.
    EttsLog::format("text of %d characters", static_cast<int>(chars));
    try {
        HTSEngSoundDriver soundDriver;
        soundDriver.setJniCallback(env, maxbufflen, cb);
        switch (etts.speak(segments, soundDriver, soundDriver.getChunkSize(), ticket, settings)) {
            case Nivo_tts::Status::done:
                return 1;
            case Nivo_tts::Status::busy:
                logNested("SynthSegmentsHTS");
                return 0;
            default:
                EttsLog::line("SynthSegmentsHTS: no voice is loaded; nothing spoken");
                return 0;
        }
    } catch (...) {
        EttsLog::line("SynthSegmentsHTS: synthesis failed (out of memory)");
    }
    return 0;
}

extern "C" JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SetPunctuationHTS(JNIEnv*, jclass,
                                                                                            jint level) {
    if (level < 0 || level > static_cast<jint>(PunctuationReader::Level::all)) return;
    etts.setPunctuation(PunctuationReader::marksOf(static_cast<PunctuationReader::Level>(level)));
}
