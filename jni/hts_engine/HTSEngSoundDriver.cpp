#include "HTSEngSoundDriver.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>

#include "EttsLog.h"

namespace {

// A JNI call that failed leaves an exception pending, and no further JNI call
// but a few is allowed until it is cleared.
bool failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The callback class's rangeStart, looked up once per class: a service makes
// its requests with one callback class, and a lookup walks the class's
// methods.  A class without it (NoSuchMethodError, cleared) gets null, and
// its callbacks get no words, exactly as before there were any.
jmethodID rangeStartOf(JNIEnv* env, jobject cb) {
    static std::mutex guard;
    static jclass known = nullptr;  // a global reference, kept for the process
    static jmethodID method = nullptr;
    jclass c = env->GetObjectClass(cb);
    if (failed(env) || !c) return nullptr;
    std::lock_guard<std::mutex> lock(guard);
    if (!known || !env->IsSameObject(known, c)) {
        jmethodID id = env->GetMethodID(c, "rangeStart", "(III)V");
        if (failed(env)) id = nullptr;
        jclass held = static_cast<jclass>(env->NewGlobalRef(c));
        if (failed(env) || !held) {
            env->DeleteLocalRef(c);
            return id;
        }
        if (known) env->DeleteGlobalRef(known);
        known = held;
        method = id;
    }
    env->DeleteLocalRef(c);
    return method;
}

jint asJint(size_t v) {
    return v > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<jint>(v);
}

}  // namespace

HTSEngSoundDriver::~HTSEngSoundDriver() = default;

jint HTSEngSoundDriver::usableChunkSize(jint requested) {
    // Two bytes per sample: an odd size would let the second byte of the
    // last sample fall past the end of the buffer and of the Java array.
    return requested > 0 ? (requested & ~1) : 0;
}

void HTSEngSoundDriver::unbind() {
    cls = nullptr;
    mid = nullptr;
    rangeMid = nullptr;
    synthesisCallback = nullptr;
    maxbufflen = 0;
    jBuff = nullptr;
}

void HTSEngSoundDriver::setJniCallback(JNIEnv* env, jint maxbufferlen, jobject cb) {
    envc = env;
    unbind();
    const jint size = usableChunkSize(maxbufferlen);
    if (size == 0) {
        EttsLog::format("audio chunk size %d holds no sample: no audio for this request", static_cast<int>(maxbufferlen));
        return;
    }
    if (!env || !cb) {
        EttsLog::line("no audio callback object: no audio for this request");
        return;
    }
    jclass c = env->FindClass("xq/vork/rundo/Talvox/MyCallback");
    if (failed(env) || !c) {
        EttsLog::line("class xq/vork/rundo/Talvox/MyCallback not found: no audio for this request");
        return;
    }
    jmethodID m = env->GetMethodID(c, "audioAvailable", "([BII)I");
    if (failed(env) || !m) {
        EttsLog::line("method audioAvailable([BII)I not found: no audio for this request");
        return;
    }
    // Calling a method ID on an object of another class is undefined.
    if (!env->IsInstanceOf(cb, c)) {
        EttsLog::line("the audio callback is not a MyCallback: no audio for this request");
        return;
    }
    jbyteArray b = env->NewByteArray(size);
    if (failed(env) || !b) {
        EttsLog::format("audio chunk array of %d bytes not created: no audio for this request", static_cast<int>(size));
        return;
    }
    cls = c;
    mid = m;
    rangeMid = rangeStartOf(env, cb);
    synthesisCallback = cb;
    maxbufflen = size;
    jBuff = b;
}

int HTSEngSoundDriver::write(char* buff, size_t /*offset*/, size_t buff_size) {
    // Unbound: nobody listens, so the engine may stop the sentence early.
    if (!jBuff || !buff) return 0;
    // The module's chunk never exceeds the array when both got the same size;
    // anything larger still goes out in array-sized pieces.
    for (size_t done = 0; done < buff_size;) {
        const jsize n = static_cast<jsize>(std::min(buff_size - done, static_cast<size_t>(maxbufflen)));
        envc->SetByteArrayRegion(jBuff, 0, n, reinterpret_cast<const jbyte*>(buff + done));
        const jint answer = envc->CallIntMethod(synthesisCallback, mid, jBuff, 0, n);
        if (envc->ExceptionCheck()) {
            // Left pending: Java sees it when SynthHTS returns.  No JNI call
            // but a few is allowed from here on, so the driver lets go of Java.
            EttsLog::line("the audio callback threw: no more audio for this request");
            unbind();
            return 0;
        }
        // Android's synthesis callback answers ERROR (-1) once its request
        // was stopped.
        if (answer < 0) return 0;
        done += static_cast<size_t>(n);
    }
    return 1;
}

void HTSEngSoundDriver::event(const TextEvent& e) {
    if (!rangeMid || !jBuff || e.kind != TextEvent::word) return;
    envc->CallVoidMethod(synthesisCallback, rangeMid, asJint(e.sample), asJint(e.begin), asJint(e.end));
    if (envc->ExceptionCheck()) {
        EttsLog::line("the range callback threw: no more audio for this request");
        unbind();
    }
}
