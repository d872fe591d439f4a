#ifndef HTSENG_H
#define HTSENG_H

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "HTS_engine.h"
#include "PhraseCutter.h"
#include "RequestSettings.h"
#include "SentencePitch.h"
#include "SentenceVocoder.h"
#include "WordClock.h"

class SoundDriver;

// The one HTS engine of the process: loads the voice from the data directory,
// binds the engine's audio output to a request's sound driver and turns the
// label lines of one sentence into speech.
class HTSEng {
public:
    /* HTSEng: an initialised engine without a voice */
    HTSEng();
    /* ~HTSEng: clears the engine and frees the audio module's interface record */
    virtual ~HTSEng();

    /* init: loads rootdir + "/vork.htsvoice"; 1 on success, 0 on failure (the engine then empty, said in one line) */
    int init(const std::string& rootdir);
    /* unload: drops the voice: the engine empty, as after a failed init */
    void unload();
    /* setCalback: binds the audio output to callback in chunks of max_buff bytes (null clears the binding) with the
     * settings() of now; only stops asked for after this call end the binding's request */
    int setCalback(SoundDriver* callback, size_t max_buff);
    /* setCalback: the same, for a request that began when stopTicket() gave ticket: earlier stops are not seen */
    int setCalback(SoundDriver* callback, size_t max_buff, unsigned long ticket);
    /* setCalback: the same with the request's settings taken when it began (rate, pitch, volume, phrase streaming;
     * the normalize field is not the engine's): the binding uses only these, whatever is set while it runs */
    int setCalback(SoundDriver* callback, size_t max_buff, unsigned long ticket, const RequestSettings& settings);
    /* settings: the rate, pitch, volume and phrase streaming set now (normalize left at its default) */
    RequestSettings settings() const;
    /* synt: synthesizes one sentence from num_lines label lines (a trailing line feed is not part of the label); 0 on
     * success or when the request is already over, 1 on failure; a part the memory cannot hold is skipped (one
     * line on standard error for the request) and the rest spoken */
    int synt(char** lab, size_t num_lines);
    /* synt: the same with speech marks: markLines holds, in ascending order, for each mark the index of the line it
     * stands before; the audio module reports it just before that line's first sample (at the end for num_lines) */
    int synt(char** lab, size_t num_lines, const std::vector<size_t>& markLines);

    /* setPhraseStreaming: on (the default), each sentence is made piece by piece, cut at its pauses, so its first
     * audio comes after the first phrase's work; off, in one engine call, as the engine makes a label file; any
     * thread, for the bindings made after it */
    void setPhraseStreaming(bool on) { phraseStreaming = on; }
    /* getPhraseStreaming: whether sentences are made piece by piece in the bindings made from now */
    bool getPhraseStreaming() const { return phraseStreaming.load(); }
    /* getCutter: how sentences are cut into pieces */
    const PhraseCutter& getCutter() const { return cutter; }
    /* setCutter: cuts the coming sentences by c's rule (for measurements; the default rule otherwise) */
    void setCutter(const PhraseCutter& c) { cutter = c; }
    /* setRestartAtJoins: on, each later piece's vocoder starts afresh, as the engine's own sample stage starts it on
     * every call (off by default), for measurements: two renderings of the same parameters */
    void setRestartAtJoins(bool on) { restartAtJoins = on; }
    /* getJoins: where the pieces of the sentence spoken last join, in samples from its start (none when whole) */
    const std::vector<size_t>& getJoins() const { return joins; }

    /* stop: ends the request bound now and every one whose ticket was taken before; any thread, never blocks */
    void stop() { stopCount.fetch_add(1); }
    /* stopTicket: the ticket of a request that begins now, for setCalback */
    unsigned long stopTicket() const { return stopCount.load(); }
    /* requestOver: true once the bound request ended (a stop since its ticket, or the driver refused a chunk) */
    bool requestOver();
    /* skippedForMemory: whether a part of the bound request (or the one just ended) was skipped for want of memory */
    bool skippedForMemory() const { return memorySkips > 0; }
    /* skippedAllForMemory: whether the bound request had parts to make and every one of them was skipped for want of
     * memory (said once, in one line) */
    bool skippedAllForMemory() const { return memorySkips > 0 && partsMade == 0; }

    /* setProsody: speech rate and pitch in percent (100 normal, each clamped to 25..400) for the bindings made after
     * this call; any thread; init resets both to 100 */
    void setProsody(int rate, int pitch);
    /* setRate / setPitch: one of the two, as setProsody sets it */
    void setRate(int percent);
    void setPitch(int percent);
    /* setVolume: loudness in percent (100 normal, clamped to 0..200, 0 silence) for the bindings made after this
     * call; any thread; init resets it to 100 */
    void setVolume(int percent);
    /* scaleProsody: for the rest of the bound request, rate, pitch and volume are the binding's settings times these
     * percents (each result clamped as its setter clamps); setCalback starts at 100, 100, 100 */
    void scaleProsody(int ratePercent, int pitchPercent, int volumePercent);
    /* silence: n zero samples through the audio module, as if synthesized; nothing once the request is over */
    void silence(size_t n);
    /* setMarks: the names of the speech marks in the coming sentences, in order (not owned; null: none) */
    void setMarks(const std::string* names, size_t n);
    /* markRest: reports every name of setMarks not reported yet, at the audio delivered so far */
    void markRest();
    /* words: the bound request's word clock, fed by the label printer; null when its driver wants no events */
    WordClock* words() { return wordClock.isOn() ? &wordClock : nullptr; }
    /* getSampleRate: the loaded voice's sampling rate in Hz, 0 without a voice; any thread */
    size_t getSampleRate() const { return sampleRate.load(); }

    /* getHtsEngine: the engine instance, for the audio cache's key and for tests and measurements that look into it */
    const HTS_Engine& getHtsEngine() const { return engine; }
    HTS_Engine& getHtsEngine() { return engine; }
    /* getAudio: the engine's audio record, for the audio cache to play into */
    HTS_Audio* getAudio() { return &engine.audio; }

private:
    HTS_Engine engine;

    HTSEng(const HTSEng&) = delete;
    HTSEng& operator=(const HTSEng&) = delete;

    bool voiceLoaded = false;      // the last init loaded a voice
    bool noVoiceReported = false;  // the missing voice was reported since the last init

    std::atomic<unsigned long> stopCount{0};  // stops asked for so far
    std::atomic<size_t> sampleRate{0};        // the voice's rate, for other threads
    std::atomic<int> rate{100};               // percent, applied by setCalback
    std::atomic<int> pitch{100};              // percent, applied by setCalback
    std::atomic<int> volume{100};             // percent, applied by setCalback
    std::atomic<bool> phraseStreaming{true};
    RequestSettings bound;  // the bound request's, taken by setCalback

    /* speakPiece: one engine call on the lines of piece, stage by stage, looking at the stop between them; whole, all
     * of the call is heard, made by the engine's own sample stage; otherwise only the piece's own frames are, made by
     * the sentence's vocoder after the pieces before; 0 on success, a stop or a skipped piece, 1 on failure */
    int speakPiece(const PhraseCutter::Piece& piece, bool whole, const std::vector<size_t>& markLines);
    /* queueMarks: the marks of markLines from nextMark on whose line begins in the heard frames w of the engine call
     * just made on piece's lines, queued in the audio module at their heard samples (a mark a skipped piece left
     * behind, at the first); nextMark moves past them */
    void queueMarks(const PhraseCutter::Piece& piece, const PhraseCutter::Window& w,
                    const std::vector<size_t>& markLines);
    /* skipForMemory: a part left out for want of memory: said once a binding, counted; 0 */
    int skipForMemory();

    PhraseCutter cutter;
    std::vector<PhraseCutter::Piece> pieces;  // of the sentence being spoken, reused
    SentencePitch piecePitch;                 // the F0 of the pieces' longer stretches
    SentenceVocoder vocoder;                  // makes the pieces' samples as one waveform
    bool restartAtJoins = false;
    size_t nextMark = 0;                      // the sentence's first mark not queued yet
    std::vector<size_t> joins;                // of the sentence spoken last, in samples
    size_t heard = 0;                         // samples of the sentence's pieces so far
    size_t memorySkips = 0;                   // parts of the bound request skipped for want of memory
    size_t partsMade = 0;                     // parts of it the engine made
    WordClock wordClock;                      // the bound request's word starts and events

    // The lines as the engine gets them, without their line feed; reused
    // from sentence to sentence.
    std::vector<std::string> labels;
    std::vector<char*> labelPtrs;
};

#endif
