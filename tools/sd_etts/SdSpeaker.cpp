#include "SdSpeaker.h"

#include <signal.h>

#include <chrono>
#include <cmath>
#include <ctime>

#include "SdLog.h"
#include "SdOutput.h"
#include "SdWarmUp.h"
#include "etts.h"

namespace {

// The calling thread's CPU time so far, in ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

SdSpeaker::SdSpeaker(SdOutput& out, size_t chunk, bool warmUp) : out(out), chunk(chunk), warmUp(warmUp) {}

SdSpeaker::~SdSpeaker() {
    close();
}

int SdSpeaker::ratePercent(int value) {
    return static_cast<int>(std::lround(100.0 * std::exp2(value / 50.0)));
}

int SdSpeaker::pitchPercent(int value) {
    return static_cast<int>(std::lround(100.0 * std::exp2(value / 100.0)));
}

int SdSpeaker::volumePercent(int value) {
    return (value + 100) / 2;
}

bool SdSpeaker::open(const std::string& dataDir, std::string& message) {
    char reason[512] = "";
    const int status = etts_open(dataDir.c_str(), reason, sizeof reason);
    if (status != ETTS_OK) {
        message = reason[0] ? reason : "cannot load the voice from " + dataDir;
        return false;
    }
    sampleRate = etts_sample_rate();
    // The speaking thread takes no signal: they stay with the main thread,
    // as speech-dispatcher expects of its modules.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    {
        std::lock_guard<std::mutex> guard(lock);
        quit = false;
        running = true;
        // A new voice: nothing of it is cached yet.
        warmNext = 0;
        ++warmRound;
        warmCpuMs = 0;
        warmBytes = 0;
    }
    worker = std::thread(&SdSpeaker::run, this);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    message = std::string("etts ") + etts_version() + ": Estonian voice at " + std::to_string(sampleRate) + " Hz";
    return true;
}

bool SdSpeaker::reserve() {
    std::unique_lock<std::mutex> guard(lock);
    if (!running) return false;
    // A stopped message ends within the time a stop takes; the server may
    // send the next one before it has seen the STOP event.
    if (busy && stopping) wake.wait(guard, [this] { return !busy; });
    if (busy) return false;
    busy = true;
    active = true;
    stopping = false;
    pausing = false;
    return true;
}

void SdSpeaker::speak(std::vector<Piece> message, const std::string& icon) {
    std::lock_guard<std::mutex> guard(lock);
    next = std::move(message);
    nextIcon = icon;
    pending = true;
    // Under the lock: the speaking thread takes the message only after the
    // warm-up request has ended, so the stop cannot reach the message.
    if (warming && !warmCut) {
        warmCut = true;
        etts_stop();
    }
    wake.notify_all();
}

void SdSpeaker::change(std::atomic<int>& setting, int value) {
    if (setting.exchange(value) == value) return;
    // Other samples: what is cached was heard with the old value.
    std::lock_guard<std::mutex> guard(lock);
    warmNext = 0;
    ++warmRound;
    warmCpuMs = 0;
    warmBytes = 0;
    wake.notify_all();
}

size_t SdSpeaker::warmed() {
    std::lock_guard<std::mutex> guard(lock);
    return warmNext;
}

bool SdSpeaker::waitWarm(int timeoutMs) {
    std::unique_lock<std::mutex> guard(lock);
    const size_t all = SdWarmUp::texts().size();
    return wake.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return warmNext >= all || !running; }) &&
           warmNext >= all;
}

void SdSpeaker::stop() {
    if (!active) return;
    stopping = true;
    etts_stop();
}

void SdSpeaker::pause() {
    if (!active) return;
    pausing = true;
    stop();
}

void SdSpeaker::close() {
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!running) return;
        quit = true;
        if (warming && !warmCut) {
            warmCut = true;
            etts_stop();
        }
        wake.notify_all();
    }
    stop();
    worker.join();
    {
        std::lock_guard<std::mutex> guard(lock);
        running = false;
    }
    etts_close();
}

void SdSpeaker::run() {
    std::unique_lock<std::mutex> guard(lock);
    const size_t all = warmUp ? SdWarmUp::texts().size() : 0;
    for (;;) {
        wake.wait(guard, [&] { return quit || pending || warmNext < all; });
        if (!pending) {
            if (quit) break;
            warmOne(guard);
            continue;
        }
        pending = false;
        std::vector<Piece> message = std::move(next);
        const std::string icon = nextIcon;
        guard.unlock();
        speakMessage(message, icon);
        guard.lock();
        // Under the lock, so that the next message is taken only after the
        // server has been told this one ended.
        const char* how = pausing ? "paused" : stopping ? "stopped" : "spoke";
        std::string last = begun ? "" : "701 BEGIN\n";
        last += pausing ? "704 PAUSE\n" : stopping ? "703 STOP\n" : "702 END\n";
        out.send(last);
        SdLog::say(4, std::string(how) + " a message: " + std::to_string(samples) + " samples");
        busy = false;
        active = false;
        wake.notify_all();
        if (quit) break;
    }
}

void SdSpeaker::warmOne(std::unique_lock<std::mutex>& guard) {
    const std::vector<std::string>& texts = SdWarmUp::texts();
    const size_t at = warmNext;
    const unsigned round = warmRound;
    warming = true;
    warmCut = false;
    guard.unlock();
    const double cpu = threadCpuMs();
    applySettings();
    warmRequest = 0;
    // Heard by no one: the library keeps the audio in its cache on the way.
    const int status = etts_speak(texts[at].c_str(), 0, chunk, onWarmAudio, nullptr, this);
    const double spent = threadCpuMs() - cpu;
    guard.lock();
    warming = false;
    if (round != warmRound) return;  // the settings changed meanwhile: from the start again
    warmCpuMs += spent;
    if (warmCut) return;  // stopped for a message: warmed again after it
    warmBytes += warmRequest;
    if (status != ETTS_OK) {
        SdLog::say(2, "the warm-up stopped: error " + std::to_string(status));
        warmNext = texts.size();
    } else if (++warmNext == texts.size() || warmBytes >= WARM_BYTES) {
        SdLog::say(4, "warmed " + std::to_string(at + 1) + " of " + std::to_string(texts.size()) +
                          " letters and key names, " + std::to_string(warmBytes >> 10) + " KiB of audio, in " +
                          std::to_string(static_cast<long>(warmCpuMs)) + " ms of CPU time");
        warmNext = texts.size();
    }
    wake.notify_all();
}

void SdSpeaker::applySettings() {
    // Settings go in here, on the speaking thread, between requests: called
    // from the reader while a request runs they would wait for it.
    etts_set_rate(rate);
    etts_set_pitch(pitch);
    etts_set_volume(volume);
    etts_set_punctuation(punctuation);
}

void SdSpeaker::speakMessage(const std::vector<Piece>& message, const std::string& icon) {
    applySettings();
    begun = false;
    samples = 0;
    if (!icon.empty()) {
        begin();
        out.send("706-" + icon + "\n706 ICON\n");
    }
    for (const Piece& piece : message) {
        if (stopping) break;
        const int status = piece.document
                               ? etts_speak_document(piece.document.get(), chunk, onAudio, onMark, this)
                               : etts_speak(piece.text.c_str(), piece.flags, chunk, onAudio, onMark, this);
        if (status != ETTS_OK && !stopping)
            SdLog::say(1, "the library could not speak a request: error " + std::to_string(status));
    }
}

bool SdSpeaker::begin() {
    if (begun) return true;
    begun = true;
    return out.send("701 BEGIN\n");
}

int SdSpeaker::onAudio(void* user, const short* samples, size_t count) {
    SdSpeaker& self = *static_cast<SdSpeaker*>(user);
    if (self.stopping) return 1;
    if (count == 0) return 0;
    self.begin();
    self.samples += count;
    return self.out.audio(samples, count, self.sampleRate) ? 0 : 1;
}

int SdSpeaker::onWarmAudio(void* user, const short*, size_t count) {
    static_cast<SdSpeaker*>(user)->warmRequest += count * sizeof(short);
    return 0;
}

void SdSpeaker::onMark(void* user, const char* name, size_t) {
    SdSpeaker& self = *static_cast<SdSpeaker*>(user);
    if (self.stopping || name == nullptr) return;
    self.begin();
    self.out.mark(name);
}
