#ifndef HTSENGSOUNDDRIVER_H
#define HTSENGSOUNDDRIVER_H

#include <jni.h>

#include <cstddef>

#include "SoundDriver.h"

// The Java sound driver: passes each chunk of the engine's audio module to the
// Java callback of the current request.  Lives for one request; the callback
// object and the byte array are local references, valid only during that JNI
// call.  The callback's class and method are looked up by the first request
// that finds them and kept for the process (the class by a global reference).
class HTSEngSoundDriver : public SoundDriver {
public:
    /* HTSEngSoundDriver: unbound; write delivers nothing until setJniCallback succeeds */
    HTSEngSoundDriver() = default;
    /* ~HTSEngSoundDriver: releases nothing (the JVM frees the local references when the call returns; the class stays
     * cached) */
    ~HTSEngSoundDriver() override;

    /* setJniCallback: binds cb's audioAvailable (class and method looked up once per process, again after a look-up
     * failed) and a byte array of maxbufferlen bytes (odd sizes rounded down); on a fault logs one warning and stays
     * unbound */
    virtual void setJniCallback(JNIEnv* env, jint maxbufferlen, jobject cb);
    /* write: copies buff_size bytes of buff into the Java array and calls the callback; 1 to go on, 0 (stop) when
     * unbound, the callback answered a negative number or threw (the exception stays pending and the driver unbinds);
     * offset is not used */
    int write(char* buff, size_t offset, size_t buff_size) override;
    /* wantsEvents: whether the bound callback's class has void rangeStart(int frame, int start, int end) */
    bool wantsEvents() const override { return rangeMid != nullptr; }
    /* event: a word goes to rangeStart (the sample as the frame, the span in UTF-16 units); sentences go nowhere; a
     * throw leaves the exception pending and unbinds, as in write */
    void event(const TextEvent& e) override;

    /* getChunkSize: the bound chunk size in bytes (the Java array's length); 0 when unbound */
    size_t getChunkSize() const { return static_cast<size_t>(maxbufflen); }
    /* usableChunkSize: the chunk size actually used for a requested one: even, 0 when no sample fits */
    static jint usableChunkSize(jint requested);

private:
    void unbind();

    int maxbufflen = 0;
    JNIEnv* envc = nullptr;
    jclass cls = nullptr;  // the cached global reference (a local one when none could be made); not owned
    jmethodID mid = nullptr;
    jmethodID rangeMid = nullptr;  // the callback's rangeStart, null when it has none
    jobject synthesisCallback = nullptr;
    jbyteArray jBuff = nullptr;
};

#endif
