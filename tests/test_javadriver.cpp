// The Java sound driver against a scripted JNI function table (no JVM needed
// for its fault paths), alone and behind the engine's audio module.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HTSEngSoundDriver.h"
#include "HTSaudio.h"

namespace {

using Bytes = std::vector<unsigned char>;

// What the scripted JVM does and what it saw.  Handles are fake pointers,
// never dereferenced.
struct FakeJvm {
    bool classMissing = false;
    bool methodMissing = false;
    bool notInstance = false;
    bool noGlobalRef = false;    // NewGlobalRef answers null (out of references)
    jsize arrayLimit = 1 << 20;  // larger arrays fail with an exception
    bool callbackThrows = false;
    jint answer = 0;  // what audioAvailable returns
    bool hasRange = false;  // the callback's own class has rangeStart(III)V

    bool pending = false;
    int misuse = 0;  // JNI calls made while an exception was pending, or out of bounds
    std::vector<std::string> classes;
    int methodLookups = 0;
    int globals = 0;  // global references alive
    int locals = 0;   // local class references alive
    std::vector<jsize> arrays;
    Bytes array;
    std::vector<Bytes> calls;
    std::vector<jint> offsets;
    int rangeLookups = 0;                   // rangeStart looked up
    std::vector<std::vector<jint>> ranges;  // rangeStart's arguments
};

// The entries of a JNI function table are plain function pointers and can carry no state, so the
// fakes reach the current test's FakeJvm through this global. It is valid only between SetUp and
// TearDown.
FakeJvm* jvm = nullptr;

// Each test case scripts a machine of its own, as a fresh process would have:
// the driver's cached class belongs to the machine it was looked up in.
JavaVM* vm = nullptr;
uintptr_t machines = 0;

jclass const kClass = reinterpret_cast<jclass>(0x10);
jclass const kGlobalClass = reinterpret_cast<jclass>(0x11);
jmethodID const kMethod = reinterpret_cast<jmethodID>(0x20);
jbyteArray const kArray = reinterpret_cast<jbyteArray>(0x30);
// The callback's own class, one with rangeStart and one without; a global
// reference to either is the same handle here.
jclass const kPlainClass = reinterpret_cast<jclass>(0x40);
jclass const kRangeClass = reinterpret_cast<jclass>(0x50);
jmethodID const kRange = reinterpret_cast<jmethodID>(0x60);

bool ownClass(jobject o) {
    return o == kPlainClass || o == kRangeClass;
}

// Only counts, so a forbidden call does not end the test on the spot; TearDown requires the count
// to be 0.
void checkNoPending() {
    if (jvm->pending) ++jvm->misuse;
}

jclass JNICALL fakeFindClass(JNIEnv*, const char* name) {
    checkNoPending();
    jvm->classes.push_back(name);
    if (jvm->classMissing) {
        jvm->pending = true;
        return nullptr;
    }
    ++jvm->locals;
    return kClass;
}

jint JNICALL fakeGetJavaVM(JNIEnv*, JavaVM** out) {
    *out = vm;
    return JNI_OK;
}

jobject JNICALL fakeNewGlobalRef(JNIEnv*, jobject o) {
    checkNoPending();
    if (ownClass(o)) return o;
    if (o != kClass) ++jvm->misuse;
    if (jvm->noGlobalRef) return nullptr;
    ++jvm->globals;
    return kGlobalClass;
}

void JNICALL fakeDeleteGlobalRef(JNIEnv*, jobject o) {
    if (ownClass(o)) return;
    if (o != kGlobalClass) ++jvm->misuse;
    --jvm->globals;
}

void JNICALL fakeDeleteLocalRef(JNIEnv*, jobject o) {
    if (ownClass(o)) return;
    if (o != kClass) ++jvm->misuse;
    --jvm->locals;
}

jmethodID JNICALL fakeGetMethodID(JNIEnv*, jclass c, const char* name, const char* sig) {
    checkNoPending();
    if (std::string(name) == "rangeStart") {
        ++jvm->rangeLookups;
        if (std::string(sig) != "(III)V" || !ownClass(c)) ++jvm->misuse;
        if (c == kRangeClass) return kRange;
        jvm->pending = true;  // NoSuchMethodError
        return nullptr;
    }
    ++jvm->methodLookups;
    if (c != kClass || std::string(name) != "audioAvailable" || std::string(sig) != "([BII)I") ++jvm->misuse;
    if (jvm->methodMissing) {
        jvm->pending = true;
        return nullptr;
    }
    return kMethod;
}

jclass JNICALL fakeGetObjectClass(JNIEnv*, jobject) {
    checkNoPending();
    return jvm->hasRange ? kRangeClass : kPlainClass;
}

jboolean JNICALL fakeIsSameObject(JNIEnv*, jobject a, jobject b) {
    checkNoPending();
    return a == b ? JNI_TRUE : JNI_FALSE;
}

void JNICALL fakeCallVoidMethodV(JNIEnv*, jobject, jmethodID m, va_list ap) {
    checkNoPending();
    if (m != kRange) ++jvm->misuse;
    std::vector<jint> args;
    for (int i = 0; i < 3; ++i) args.push_back(va_arg(ap, jint));
    jvm->ranges.push_back(args);
}

jboolean JNICALL fakeIsInstanceOf(JNIEnv*, jobject, jclass c) {
    checkNoPending();
    if (c != kGlobalClass && !(jvm->noGlobalRef && c == kClass)) ++jvm->misuse;
    return jvm->notInstance ? JNI_FALSE : JNI_TRUE;
}

jbyteArray JNICALL fakeNewByteArray(JNIEnv*, jsize len) {
    checkNoPending();
    // Recorded before the length is judged, so refused requests show up in arrays as well.
    jvm->arrays.push_back(len);
    if (len < 0 || len > jvm->arrayLimit) {
        jvm->pending = true;
        return nullptr;
    }
    // Zero-filled as in Java, so bytes the driver did not copy read as 0 in the recorded calls.
    jvm->array.assign(static_cast<size_t>(len), 0);
    return kArray;
}

void JNICALL fakeSetByteArrayRegion(JNIEnv*, jbyteArray a, jsize start, jsize len, const jbyte* buf) {
    checkNoPending();
    // The signs are tested first because the sum is computed as size_t, where a negative start
    // would turn into a huge value. A region ending exactly at the array's end is valid.
    if (a != kArray || start < 0 || len < 0 || static_cast<size_t>(start) + len > jvm->array.size()) {
        ++jvm->misuse;
        return;
    }
    for (jsize i = 0; i < len; ++i) jvm->array[start + i] = static_cast<unsigned char>(buf[i]);
}

// JNIEnv::CallIntMethod goes through the va_list form.
jint JNICALL fakeCallIntMethodV(JNIEnv*, jobject, jmethodID m, va_list ap) {
    checkNoPending();
    // The arguments must be fetched in the order and with the types of the "([BII)I" signature.
    jbyteArray a = va_arg(ap, jbyteArray);
    jint off = va_arg(ap, jint);
    jint len = va_arg(ap, jint);
    if (m != kMethod || a != kArray || off < 0 || len < 0 || static_cast<size_t>(off) + len > jvm->array.size()) {
        ++jvm->misuse;
        return 0;
    }
    jvm->offsets.push_back(off);
    jvm->calls.emplace_back(jvm->array.begin() + off, jvm->array.begin() + off + len);
    // A throwing callback is still recorded and still returns answer. With the default answer 0,
    // which means go on, only an exception check can tell the driver to stop.
    if (jvm->callbackThrows) jvm->pending = true;
    return jvm->answer;
}

// This and ExceptionClear skip checkNoPending, since JNI allows both while an exception is
// pending.
jboolean JNICALL fakeExceptionCheck(JNIEnv*) {
    return jvm->pending ? JNI_TRUE : JNI_FALSE;
}
void JNICALL fakeExceptionClear(JNIEnv*) {
    jvm->pending = false;
}

class SoundDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        jvm = &state;
        vm = reinterpret_cast<JavaVM*>(0x1000 + ++machines);
        table.GetJavaVM = fakeGetJavaVM;
        table.NewGlobalRef = fakeNewGlobalRef;
        table.DeleteGlobalRef = fakeDeleteGlobalRef;
        table.DeleteLocalRef = fakeDeleteLocalRef;
        table.FindClass = fakeFindClass;
        table.GetMethodID = fakeGetMethodID;
        table.IsInstanceOf = fakeIsInstanceOf;
        table.GetObjectClass = fakeGetObjectClass;
        table.IsSameObject = fakeIsSameObject;
        table.CallVoidMethodV = fakeCallVoidMethodV;
        table.NewByteArray = fakeNewByteArray;
        table.SetByteArrayRegion = fakeSetByteArrayRegion;
        table.CallIntMethodV = fakeCallIntMethodV;
        table.ExceptionCheck = fakeExceptionCheck;
        table.ExceptionClear = fakeExceptionClear;
        env.functions = &table;
    }
    void TearDown() override {
        EXPECT_EQ(state.misuse, 0);
        EXPECT_FALSE(state.pending) << "an exception was left pending";
        jvm = nullptr;
    }
    // Binds the driver and returns the warning lines it logged.
    std::vector<std::string> bind(jint size, jobject cb) {
        testing::internal::CaptureStderr();
        driver.setJniCallback(&env, size, cb);
        return lines(testing::internal::GetCapturedStderr());
    }
    static std::vector<std::string> lines(const std::string& s) {
        std::vector<std::string> out;
        std::istringstream in(s);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    int send(const Bytes& b) {
        Bytes copy(b);
        return driver.write(reinterpret_cast<char*>(copy.data()), 0, copy.size());
    }

    FakeJvm state;
    JNINativeInterface_ table{};
    JNIEnv env{};
    // Destroyed after TearDown has set jvm to null, so its destructor must not call into the
    // fakes.
    HTSEngSoundDriver driver;
    jobject const cb = reinterpret_cast<jobject>(0x40);
};

TEST_F(SoundDriverTest, BoundDriverCopiesEachChunkAndCallsBack) {
    EXPECT_TRUE(bind(4, cb).empty());
    EXPECT_EQ(state.classes, std::vector<std::string>{"xq/vork/rundo/Talvox/MyCallback"});
    EXPECT_EQ(state.arrays, std::vector<jsize>{4});
    EXPECT_EQ(send({2, 1, 0xFE, 0xFF}), 1);
    // Shorter than the 4-byte array: the callback must get length 2, or the stale 0xFE 0xFF of the
    // chunk before would follow.
    EXPECT_EQ(send({7, 0}), 1);
    ASSERT_EQ(state.calls.size(), 2u);
    EXPECT_EQ(state.calls[0], (Bytes{2, 1, 0xFE, 0xFF}));
    EXPECT_EQ(state.calls[1], (Bytes{7, 0}));
    EXPECT_EQ(state.offsets, (std::vector<jint>{0, 0}));
}

// The class and method are looked up by the first request only; the class's
// local reference is let go once the global one holds it.
TEST_F(SoundDriverTest, LaterRequestsReuseTheClassAndMethod) {
    bind(4, cb);
    for (int request = 0; request < 3; ++request) {
        HTSEngSoundDriver next;
        testing::internal::CaptureStderr();
        next.setJniCallback(&env, 4, cb);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        Bytes b{1, 2};
        EXPECT_EQ(next.write(reinterpret_cast<char*>(b.data()), 0, b.size()), 1);
    }
    EXPECT_EQ(state.classes.size(), 1u);
    EXPECT_EQ(state.methodLookups, 1);
    EXPECT_EQ(state.globals, 1);
    EXPECT_EQ(state.locals, 0);
    EXPECT_EQ(state.arrays.size(), 4u);  // the array is the request's own
    EXPECT_EQ(state.calls.size(), 3u);
}

// Without a global reference the request makes do with the local one, and
// the next request looks the class up again.
TEST_F(SoundDriverTest, NoGlobalReferenceMeansTheLocalOneForThisRequest) {
    state.noGlobalRef = true;
    EXPECT_TRUE(bind(4, cb).empty());
    EXPECT_EQ(send({1, 2}), 1);
    HTSEngSoundDriver next;
    next.setJniCallback(&env, 4, cb);
    EXPECT_EQ(state.classes.size(), 2u);
    EXPECT_EQ(state.globals, 0);
    EXPECT_EQ(state.calls.size(), 1u);
}

TEST_F(SoundDriverTest, OversizedChunkGoesOutInArraySizedPieces) {
    bind(4, cb);
    // Ten bytes through a 4-byte array go out as 4, 4 and 2.
    EXPECT_EQ(send({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 1);
    EXPECT_EQ(state.calls, (std::vector<Bytes>{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10}}));
}

TEST_F(SoundDriverTest, WordsGoToRangeStartWhenTheCallbacksClassHasIt) {
    // Twice each way: the lookup cached for one class must not answer for the other.
    for (bool has : {true, false, true, false}) {
        state.hasRange = has;
        state.ranges.clear();
        bind(4, cb);
        EXPECT_EQ(driver.wantsEvents(), has);
        driver.event(TextEvent{TextEvent::sentence, 0, 9, 100});
        driver.event(TextEvent{TextEvent::word, 0, 4, 100});
        driver.event(TextEvent{TextEvent::word, 5, 9, 2000});
        EXPECT_EQ(send({1, 2}), 1);
        if (has)
            EXPECT_EQ(state.ranges, (std::vector<std::vector<jint>>{{100, 0, 4}, {2000, 5, 9}}));
        else
            EXPECT_TRUE(state.ranges.empty());
    }
    // Once per change of class, not per request.
    EXPECT_EQ(state.rangeLookups, 4);
    bind(4, cb);
    EXPECT_EQ(state.rangeLookups, 4);
}

struct SizeCase {
    jint requested;
    jsize array;  // 0: no array
    size_t warnings;
};

class SoundDriverSizeTest : public SoundDriverTest, public ::testing::WithParamInterface<SizeCase> {};

// An odd request is rounded down to whole 16-bit samples: 4097 gives 4096 and 3 gives 2. A request
// of 1 would round to 0, so it is refused with a warning like zero and negative ones, and no array
// is asked for.
TEST_P(SoundDriverSizeTest, ChunkSizeIsEvenAndPositive) {
    const SizeCase& c = GetParam();
    const auto warned = bind(c.requested, cb);
    EXPECT_EQ(warned.size(), c.warnings);
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    for (const auto& w : warned) EXPECT_EQ(w.rfind("HTS_API W ", 0), 0u) << w;
    EXPECT_EQ(state.arrays, c.array ? std::vector<jsize>{c.array} : std::vector<jsize>{});
    EXPECT_EQ(HTSEngSoundDriver::usableChunkSize(c.requested), c.array);
    EXPECT_EQ(driver.getChunkSize(), static_cast<size_t>(c.array));
    EXPECT_EQ(send({1, 2}), c.array ? 1 : 0);
    EXPECT_EQ(state.calls.size(), c.array ? 1u : 0u);
}

// The smallest jint is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Table, SoundDriverSizeTest,
                         ::testing::Values(SizeCase{4096, 4096, 0}, SizeCase{4097, 4096, 0}, SizeCase{3, 2, 0},
                                           SizeCase{2, 2, 0}, SizeCase{1, 0, 1}, SizeCase{0, 0, 1}, SizeCase{-1, 0, 1},
                                           SizeCase{-4096, 0, 1}, SizeCase{-2147483647 - 1, 0, 1}));

enum class Fault { NullCallback, ClassMissing, MethodMissing, NotInstance, ArrayTooLarge };

class SoundDriverFaultTest : public SoundDriverTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(SoundDriverFaultTest, FaultMeansOneWarningNoAudioAndTheNextRequestWorks) {
    jobject target = cb;
    switch (GetParam()) {
        case Fault::NullCallback:
            target = nullptr;
            break;
        case Fault::ClassMissing:
            state.classMissing = true;
            break;
        case Fault::MethodMissing:
            state.methodMissing = true;
            break;
        case Fault::NotInstance:
            state.notInstance = true;
            break;
        case Fault::ArrayTooLarge:
            state.arrayLimit = 1000;
            break;
    }
    const auto warned = bind(4096, target);
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(driver.getChunkSize(), 0u);
    EXPECT_EQ(warned[0].rfind("HTS_API W ", 0), 0u) << warned[0];
    EXPECT_FALSE(state.pending);
    EXPECT_EQ(send({1, 2, 3, 4}), 0);  // unbound: stop, without touching Java
    EXPECT_TRUE(state.calls.empty());

    // A failed look-up is tried again; a class found stays found.
    const bool found = GetParam() == Fault::NotInstance || GetParam() == Fault::ArrayTooLarge;
    FakeJvm healthy;
    healthy.globals = state.globals;
    state = healthy;
    HTSEngSoundDriver next;
    testing::internal::CaptureStderr();
    next.setJniCallback(&env, 4096, cb);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(state.methodLookups, found ? 0 : 1);
    EXPECT_EQ(state.globals, 1);
    Bytes b{1, 2, 3, 4};
    EXPECT_EQ(next.write(reinterpret_cast<char*>(b.data()), 0, b.size()), 1);
    EXPECT_EQ(state.calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Faults, SoundDriverFaultTest,
                         ::testing::Values(Fault::NullCallback, Fault::ClassMissing, Fault::MethodMissing,
                                           Fault::NotInstance, Fault::ArrayTooLarge));

TEST_F(SoundDriverTest, ThrowingCallbackStopsTheRequestAndLeavesTheExceptionToJava) {
    bind(4, cb);
    state.callbackThrows = true;
    testing::internal::CaptureStderr();
    // Six bytes make two pieces, 4 and 2; the throw during the first must keep the second from
    // being sent.
    EXPECT_EQ(send({1, 2, 3, 4, 5, 6}), 0);
    EXPECT_EQ(lines(testing::internal::GetCapturedStderr()).size(), 1u);
    EXPECT_TRUE(state.pending);
    EXPECT_EQ(state.calls.size(), 1u);  // the second piece is not sent
    // Later chunks make no JNI call at all while the exception is pending
    // (the fake counts any as misuse).
    EXPECT_EQ(send({1, 2}), 0);
    EXPECT_EQ(state.calls.size(), 1u);
    // Without this TearDown would report the exception as left behind.
    state.pending = false;  // what Java does when SynthHTS returns
}

struct AnswerCase {
    jint answer;
    int result;  // what write tells the module
};

class SoundDriverAnswerTest : public SoundDriverTest, public ::testing::WithParamInterface<AnswerCase> {};

// Only the sign of the answer counts: 0, 1 and 4096 let both pieces through and write returns 1,
// while -1 and the smallest jint end the request after the first piece with 0.
TEST_P(SoundDriverAnswerTest, NegativeAnswerStopsTheRequest) {
    bind(4, cb);
    state.answer = GetParam().answer;
    // Two pieces: a stop leaves the second unsent.
    EXPECT_EQ(send({1, 2, 3, 4, 5, 6}), GetParam().result);
    EXPECT_EQ(state.calls.size(), GetParam().result ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundDriverAnswerTest,
                         ::testing::Values(AnswerCase{0, 1}, AnswerCase{1, 1}, AnswerCase{4096, 1}, AnswerCase{-1, 0},
                                           AnswerCase{-2147483647 - 1, 0}));

TEST_F(SoundDriverTest, UnboundDriverNeverTouchesJava) {
    HTSEngSoundDriver fresh;
    Bytes b{1, 2};
    EXPECT_EQ(fresh.write(reinterpret_cast<char*>(b.data()), 0, b.size()), 0);
    EXPECT_TRUE(state.calls.empty());
}

// The module and the driver together: what the engine's calls turn into.
TEST_F(SoundDriverTest, ModuleChunksReachTheJavaArray) {
    bind(5, cb);  // rounded to 4 in the driver; the module rounds the same way
    HTS_Audio audio{};
    HTS_Audio_initialize(&audio);
    HTS_Boolean stop = FALSE;
    auto* ai = static_cast<HTS_AudioInterface*>(audio.audio_interface);
    ai->soundDriver = &driver;
    ai->stop = &stop;
    HTS_Audio_set_parameter(&audio, 16000, 5);
    for (short s : {258, -2, 3}) HTS_Audio_write(&audio, s);
    HTS_Audio_flush(&audio);
    EXPECT_EQ(state.calls, (std::vector<Bytes>{{0x02, 0x01, 0xFE, 0xFF}, {3, 0}}));
    EXPECT_EQ(stop, FALSE);
    HTS_Audio_clear(&audio);
    EttsAudio_release_interface(&audio);
}

}  // namespace
