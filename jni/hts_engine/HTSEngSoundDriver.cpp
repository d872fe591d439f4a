#include "HTSEngSoundDriver.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>

#include "EttsLog.h"

namespace {

const char kCallbackClass[] = "xq/vork/rundo/Talvox/MyCallback";

// A JNI call that failed leaves an exception pending, and no further JNI call
// but a few is allowed until it is cleared.
bool failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The callback's class and method, looked up by the first request that finds
// them and kept: FindClass and GetMethodID search by name, which the JNI
// guides advise doing once.  The class is held by a global reference, so it
// stays loaded and the method ID stays valid.  Every callback is a MyCallback
// (the native method's signature says so), of whatever subclass: the one
// method ID serves them all, and IsInstanceOf still guards each request.
// Requests on several threads may bind at the same time.
struct CallbackClass {
    std::mutex lock;
    JavaVM* vm = nullptr;  // the machine the reference and the ID belong to
    jclass cls = nullptr;  // global reference; null until a look-up succeeded
    jmethodID mid = nullptr;
};

CallbackClass& callbackClass() {
    static CallbackClass c;
    return c;
}

// The callback's class and method for env's machine; on a fault logs why and
// returns false, and the next request looks again.
bool lookUp(JNIEnv* env, jclass& cls, jmethodID& mid) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK) vm = nullptr;
    CallbackClass& cache = callbackClass();
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        if (cache.cls && cache.vm == vm) {
            cls = cache.cls;
            mid = cache.mid;
            return true;
        }
    }
    // Outside the lock: FindClass may load the class and run Java code.
    jclass local = env->FindClass(kCallbackClass);
    if (failed(env) || !local) {
        EttsLog::format("class %s not found: no audio for this request", kCallbackClass);
        return false;
    }
    jmethodID m = env->GetMethodID(local, "audioAvailable", "([BII)I");
    if (failed(env) || !m) {
        env->DeleteLocalRef(local);
        EttsLog::line("method audioAvailable([BII)I not found: no audio for this request");
        return false;
    }
    jclass global = static_cast<jclass>(env->NewGlobalRef(local));
    if (failed(env) || !global) {
        // No global reference to be had: this request makes do with the
        // local one, which lives until the native call returns.
        cls = local;
        mid = m;
        return true;
    }
    env->DeleteLocalRef(local);
    std::lock_guard<std::mutex> hold(cache.lock);
    if (cache.cls && cache.vm == vm) {
        env->DeleteGlobalRef(global);  // another request was first
    } else {
        // A reference of another machine went with that machine; a process
        // has one, but the tests script a fresh one per case.
        cache.vm = vm;
        cache.cls = global;
        cache.mid = m;
    }
    cls = cache.cls;
    mid = cache.mid;
    return true;
}

// The rangeStart of a callback's own class, looked up once per class and
// kept apart from audioAvailable's: a service makes its requests with one
// callback class.  A class without it (NoSuchMethodError, cleared) gets
// null, and its callbacks get no words, exactly as before there were any.
struct RangeClass {
    std::mutex lock;
    JavaVM* vm = nullptr;  // the machine the reference and the ID belong to
    jclass cls = nullptr;  // global reference to the class last looked at
    jmethodID mid = nullptr;
};

jmethodID rangeStartOf(JNIEnv* env, jobject cb) {
    static RangeClass cache;
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK) vm = nullptr;
    jclass c = env->GetObjectClass(cb);
    if (failed(env) || !c) return nullptr;
    std::lock_guard<std::mutex> hold(cache.lock);
    // A reference of another machine went with that machine.
    if (cache.vm != vm) cache.cls = nullptr;
    if (!cache.cls || !env->IsSameObject(cache.cls, c)) {
        jmethodID id = env->GetMethodID(c, "rangeStart", "(III)V");
        if (failed(env)) id = nullptr;
        jclass global = static_cast<jclass>(env->NewGlobalRef(c));
        if (failed(env) || !global) {
            env->DeleteLocalRef(c);
            return id;  // valid while the class is, at least for this call
        }
        if (cache.cls) env->DeleteGlobalRef(cache.cls);
        cache.vm = vm;
        cache.cls = global;
        cache.mid = id;
    }
    env->DeleteLocalRef(c);
    return cache.mid;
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
    jclass c = nullptr;
    jmethodID m = nullptr;
    if (!lookUp(env, c, m)) return;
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
        // As in write: left pending for Java, and the driver lets go.
        EttsLog::line("the range callback threw: no more audio for this request");
        unbind();
    }
}
