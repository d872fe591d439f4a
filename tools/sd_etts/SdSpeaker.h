#ifndef SDSPEAKER_H
#define SDSPEAKER_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "etts.h"

class SdOutput;

// The output module's speaker: speaks one message at a time through the
// library's C interface on its own thread, so that the command reader stays
// free to take STOP while synthesis runs.  It sends the message's events
// (BEGIN, the index marks, END, STOP or PAUSE) and its audio messages.
// Between messages the same thread warms the library's audio cache with
// SdWarmUp's letters and key names, one short request at a time, after the
// voice is loaded and again after a setting that changes the samples; a
// message that comes meanwhile stops the request being warmed at once.
class SdSpeaker {
public:
    // One request of a message: a text and its etts_speak flags, or an SSML document the reader parsed already.
    struct Piece {
        Piece(std::string text, unsigned flags) : text(std::move(text)), flags(flags) {}
        explicit Piece(std::shared_ptr<etts_document> document) : flags(ETTS_SSML), document(std::move(document)) {}
        std::string text;
        unsigned flags;
        std::shared_ptr<etts_document> document;  // when set, spoken instead of text
    };

    /* SdSpeaker: writes to out; chunk = samples per audio message (0: the library's default); warmUp: warm the
     * cache in idle time */
    SdSpeaker(SdOutput& out, size_t chunk, bool warmUp = true);
    /* ~SdSpeaker: stops what is spoken and ends the speaking thread */
    ~SdSpeaker();

    /* open: loads the voice from dataDir and starts the speaking thread; false with the reason in message */
    bool open(const std::string& dataDir, std::string& message);
    /* reserve: takes the speaker for the next message (waiting for a stopped one to end); false while one is spoken */
    bool reserve();
    /* speak: after reserve, starts speaking the message, or the icon event when icon is not empty */
    void speak(std::vector<Piece> message, const std::string& icon = std::string());
    /* stop: ends the message being spoken soon (its STOP event follows); never blocks */
    void stop();
    /* pause: ends the message soon, reporting PAUSE; the position is the last index mark sent */
    void pause();
    /* close: stops, ends the speaking thread and unloads the voice */
    void close();

    /* setRate / setPitch / setVolume: speech-dispatcher's -100..100, from the next message; a new value warms again */
    void setRate(int value) { change(rate, ratePercent(value)); }
    void setPitch(int value) { change(pitch, pitchPercent(value)); }
    void setVolume(int value) { change(volume, volumePercent(value)); }

    /* setPunctuation: the etts_set_punctuation level (ETTS_PUNCT_NONE .. ETTS_PUNCT_ALL), from the next message; a
     * new level warms again */
    void setPunctuation(int level) { change(punctuation, level); }

    /* warmed: how many of SdWarmUp's texts are warmed, or passed over for WARM_BYTES, with the settings as they are now */
    size_t warmed();
    /* waitWarm: waits until every text is warmed or timeoutMs passed; whether every one is */
    bool waitWarm(int timeoutMs);

    /* WARM_BYTES: the audio a round of warm-up leaves in the cache at most (besides its last request), so that at
     * a slow rate the first texts stay and room is left for what the user hears besides */
    static constexpr size_t WARM_BYTES = 3u << 20;

    /* ratePercent: 0 is 100 %, each 50 doubles or halves it: 25 % .. 400 % */
    static int ratePercent(int value);
    /* pitchPercent: 0 is 100 %, 100 an octave up, -100 an octave down */
    static int pitchPercent(int value);
    /* volumePercent: 100 (speech-dispatcher's default) is 100 %, -100 silence */
    static int volumePercent(int value);

private:
    void run();
    void change(std::atomic<int>& setting, int value);
    void applySettings();
    void warmOne(std::unique_lock<std::mutex>& guard);
    void speakMessage(const std::vector<Piece>& message, const std::string& icon);
    bool begin();
    static int onAudio(void* user, const short* samples, size_t count);
    static int onWarmAudio(void* user, const short* samples, size_t count);
    static void onMark(void* user, const char* name, size_t sample);

    SdOutput& out;
    const size_t chunk;
    int sampleRate = 0;
    std::atomic<int> rate{100};
    std::atomic<int> pitch{100};
    std::atomic<int> volume{100};
    std::atomic<int> punctuation{0};

    std::mutex lock;
    std::condition_variable wake;
    std::thread worker;
    bool running = false;  // the thread runs
    bool busy = false;     // a message is taken and its last event not yet sent
    bool pending = false;  // a message waits for the speaking thread
    bool quit = false;
    std::vector<Piece> next;
    std::string nextIcon;
    // The warm-up, under the lock.
    const bool warmUp;
    size_t warmNext = 0;      // the next of SdWarmUp's texts to warm
    unsigned warmRound = 0;   // counts restarts: a request of an older round does not count
    bool warming = false;     // a warm-up request runs
    bool warmCut = false;     // it was stopped for a message
    double warmCpuMs = 0;     // the speaking thread's CPU time for this round so far
    size_t warmBytes = 0;     // the audio this round warmed so far
    size_t warmRequest = 0;   // bytes of the warm-up request running; of the speaking thread only

    // Of the message being spoken; written by the reader, read by the speaking thread.
    std::atomic<bool> active{false};  // busy, for stop() which never waits for the lock
    std::atomic<bool> stopping{false};
    std::atomic<bool> pausing{false};
    // Of the speaking thread only.
    bool begun = false;
    size_t samples = 0;
};

#endif
