#ifndef NIVO_TTS_H
#define NIVO_TTS_H

#include <atomic>
#include <cstddef>
#include <mutex>
#include <iosfwd>
#include <string>
#include <thread>
#include <vector>

#include "DebugDir.h"
#include "HTSEng.h"
#include "Lexicon.h"
#include "LispAna.h"
#include "RequestSettings.h"
#include "PunctuationReader.h"
#include "SpeechSegment.h"
#include "UtteranceCache.h"

class InBuffer;
class Printer;
class PrtLab;
class SoundDriver;

// The synthesis facade: owns the engine wrapper, holds the process-wide
// analyser, loads both from the data directory and wires one request's
// pipeline (utterance, printers, input source, sound driver, scanner).  Every
// caller's request (Java, the C interface, the desktop driver) takes the one
// request lock here, with its stop ticket and settings taken when it began.
class Nivo_tts {
public:
    /* Nivo_tts: an engine without a voice; the debug directory from ETTS_DEBUG_DIR, else /tmp/etts-debug/ */
    Nivo_tts();
    virtual ~Nivo_tts() = default;

    /* getAna: the process-wide analyser, which the facade hands to the trees and readers of its requests */
    static LispAna& getAna();

    /* jniinit: loads the dictionaries and the voice from dataroot (no trailing "/"), side by side, and resets the
     * prosody; waits for a running request; true only when the voice and both dictionaries loaded; otherwise nothing
     * stays loaded, said in one line, and false; false, doing nothing, when called from inside a request on its own
     * thread */
    bool jniinit(const char* dataroot);
    /* jnisynt: one request from Java: speaks the Latin-9 text txt, streaming chunks of chunkSize bytes to driver (not
     * owned); writes no file and no trace; waits for a running request; ends early on stop() or when the driver refuses a chunk;
     * false, doing nothing, when called from inside a request on its own thread */
    bool jnisynt(const char* txt, SoundDriver& driver, size_t chunkSize);
    /* jnisynt: the same for a request that began when stopTicket() gave ticket and settings() gave settings: a stop()
     * since then ends it too, and it runs with those settings only */
    bool jnisynt(const char* txt, SoundDriver& driver, size_t chunkSize, unsigned long ticket,
                 const RequestSettings& settings);
    /* jnisynt: the same for the text of segment, whose spans say where its bytes came from in the caller's text */
    bool jnisynt(SpeechSegment segment, SoundDriver& driver, size_t chunkSize, unsigned long ticket,
                 const RequestSettings& settings);
    /* synteesi: one debug request over any input source (ibStdin for standard input), writing the debug files,
     * with extra printers after the debug ones (not owned); its label printer feeds the engine as the caller bound
     * it (HTSEng::setCalback), for tests of the tree and the printers; waits for a running request; the scanner's
     * result: 1, or -1 when overlong tokens were skipped (1, doing nothing, from inside a request) */
    int synteesi(InBuffer& input, const std::vector<Printer*>& extraPrinters = {});
    /* jnishut: waits for a running request, then forgets the cached audio of short utterances (the voice stays);
     * false, doing nothing, when called from inside a request */
    bool jnishut();

    /* Status: how a load or a request of the C interface went */
    enum class Status { done, busy, noVoice, noData };
    /* open: as jniinit, saying how it went: busy from inside a request; noData when a dictionary or the voice did not
     * load, with a one-line reason, and then nothing stays loaded */
    Status open(const char* dataroot, std::string& reason);
    /* close: waits for a running request, then unloads the voice and both dictionaries; false from inside a request */
    bool close();
    /* speak: one request of segments, read one after another as jnisynt reads its text, each with its prosody
     * (relative to settings, taken by settings() when the request began), pause and marks, streaming chunks of
     * chunkSize bytes to driver (not owned); a stop() since ticket or a refused chunk ends it; busy from inside a
     * request, noVoice (nothing spoken) without a voice */
    Status speak(const std::vector<SpeechSegment>& segments, SoundDriver& driver, size_t chunkSize,
                 unsigned long ticket, const RequestSettings& settings);

    /* Outputs: where a request over an input source goes besides the engine: the desktop driver's outputs */
    struct Outputs {
        SoundDriver* driver = nullptr;   // the audio (not owned); null: nothing is synthesized
        size_t chunkSize = 4096;         // bytes handed to the driver at a time
        std::vector<Printer*> printers;  // see each sentence after the request's own label printer (not owned)
        // One of printers that is handed the engine in the place of the request's own label printer, so that the
        // lines are made once: it speaks them when there is a driver (null: none).
        PrtLab* speaker = nullptr;
        std::ostream* trace = nullptr;  // the scanner's trace and the input's messages (not owned; null: none)
    };
    /* speak: one request over input (not owned), read as one segment's text is, with outputs; a stop() since
     * ticket or a refused chunk ends it; busy from inside a request, noVoice (nothing read) without a voice;
     * scanned: the scanner's result, 1, or -1 when overlong tokens were skipped */
    Status speak(InBuffer& input, const Outputs& outputs, unsigned long ticket, const RequestSettings& settings,
                 int& scanned);

    /* stop: ends the running request and those waiting for it; any thread, never blocks, takes no lock */
    void stop() { htseng.stop(); }
    /* stopTicket: taken when a request is entered, for jnisynt and speak: every stop() after it ends that request */
    unsigned long stopTicket() const { return htseng.stopTicket(); }
    /* insideRequest: true on the thread that runs a request now (a call from its audio callback) */
    bool insideRequest() const { return requestThread.load() == std::this_thread::get_id(); }
    /* settings: every setting as it is now, the snapshot a request takes when it begins and keeps to its end */
    RequestSettings settings() const;
    /* setProsody: speech rate and pitch in percent (100 normal, clamped to 25..400) for requests begun after this
     * call, until the next call or jniinit; any thread */
    void setProsody(int rate, int pitch) { htseng.setProsody(rate, pitch); }
    /* setRate / setPitch: one of the two, as setProsody sets it */
    void setRate(int percent) { htseng.setRate(percent); }
    void setPitch(int percent) { htseng.setPitch(percent); }
    /* setVolume: loudness in percent (100 normal, clamped to 0..200, 0 silence), applied like the rate and pitch */
    void setVolume(int percent) { htseng.setVolume(percent); }
    /* setPhraseStreaming: on (the default), sentences are spoken piece by piece, cut at their pauses, so audio comes
     * after the first phrase's work; off, each sentence in one engine call, as the engine speaks its label file; any
     * thread, for the requests begun after it */
    void setPhraseStreaming(bool on) { htseng.setPhraseStreaming(on); }
    /* getSampleRate: the loaded voice's sampling rate in Hz, 0 without a voice; any thread */
    size_t getSampleRate() const { return htseng.getSampleRate(); }

    /* setDebugDir: the debug output directory; a missing trailing "/" is added */
    void setDebugDir(const std::string& dir);
    /* getDebugDir: the debug output directory, ending in "/" */
    const std::string& getDebugDir() const { return debugDir; }
    /* getDebugDirectory: the debug output directory that a request's debug printers share (DebugPrinters); opened at
     * the first file of a request (or before, by the caller) and closed when the request ends */
    DebugDir& getDebugDirectory() { return debugDirectory; }

    /* setNormalize: whether requests read numbers, symbols and abbreviations aloud (on by default); off, the scanner
     * gets the text's bytes as they are */
    void setNormalize(bool on) { normalize = on; }
    /* getNormalize: whether requests normalize their text */
    bool getNormalize() const { return normalize; }
    /* setPunctuation: the marks that requests read aloud by name before the mark (PunctuationReader::marksOf; 0, the
     * default, none), while they normalize their text; any thread, for the requests begun after it */
    void setPunctuation(PunctuationReader::Marks marks) { punctuation = marks; }
    /* getPunctuation: the marks requests read aloud */
    PunctuationReader::Marks getPunctuation() const { return punctuation; }
    /* setTrace: where the debug request's scanner trace and input messages go (not owned); standard output unless
     * set, null: nowhere, at no cost */
    void setTrace(std::ostream* out) { trace = out; }
    /* setDebugFiles: whether the debug request writes the label, mono label and sequence files (on unless set) */
    void setDebugFiles(bool on) { debugFiles = on; }
    /* setDebugSpeech: whether the debug request's label printer feeds the engine (on unless set) */
    void setDebugSpeech(bool on) { debugSpeech = on; }

    /* clearCache: forgets the audio of the short utterances heard so far; waits for a running request, nothing from
     * inside one */
    void clearCache();
    /* getCache: the audio of short utterances (a letter, a key name, a short word) heard before, kept for their next
     * request; emptied when a voice is loaded or unloaded; to be looked at between requests only */
    const UtteranceCache& getCache() const { return cache; }
    /* getLexicon: the lexicon requests read with: the built-in entries and those of the data directory's lexicon.txt */
    const Lexicon& getLexicon() const { return lexicon; }

    /* skippedAllForMemory: whether the request just ended had parts to make and every one of them was skipped for want
     * of memory (said once in the log), so that nothing of it was heard */
    bool skippedAllForMemory() const { return htseng.skippedAllForMemory(); }
    /* getEngine: the engine wrapper, for tests that look into it or bind it around synteesi */
    HTSEng& getEngine() { return htseng; }

private:
    // Reached through getAna.
    static LispAna analyys;

    Nivo_tts(const Nivo_tts&) = delete;
    Nivo_tts& operator=(const Nivo_tts&) = delete;

    /* RequestLock: holds requestMutex and marks the thread as the one inside a request */
    class RequestLock;
    /* Request: the parts every request shares: utterance, print manager, label printer, engine binding */
    class Request;
    /* request: speaks the segments with the lock held, with no scanner trace and no input messages (the text is
     * the user's); the body of jnisynt and speak */
    void request(const std::vector<SpeechSegment>& segments, SoundDriver& driver, size_t chunkSize,
                 unsigned long ticket, const RequestSettings& settings);
    /* shortUtterance: the text the scanner will read of segments when they are one short utterance whose audio the
     * cache may keep, else empty; sets the engine's prosody for the segment */
    std::string shortUtterance(const std::vector<SpeechSegment>& segments, bool normalizing,
                               PunctuationReader::Marks punctuating);
    /* loadData: loads the dictionaries and the voice from root at once, on two threads, with the lock held; false
     * with nothing loaded and the reason in reason when either failed */
    bool loadData(const std::string& root, std::string& reason);

    HTSEng htseng;
    UtteranceCache cache;  // used with requestMutex held
    Lexicon lexicon;       // loaded with the dictionaries
    std::string debugDir;
    DebugDir debugDirectory;  // debugDir, opened for a request
    // One request, load or shutdown at a time: they share the engine, the
    // analyser and the debug settings.
    std::mutex requestMutex;
    std::atomic<std::thread::id> requestThread{};  // the holder of requestMutex
    std::atomic<bool> normalize{true};             // set from any thread, read when a request starts
    std::atomic<PunctuationReader::Marks> punctuation{0};  // likewise
    /* standardOutput: the debug request's trace stream unless set */
    static std::ostream* standardOutput();

    std::ostream* trace = standardOutput();
    bool debugFiles = true;
    bool debugSpeech = true;
};

#endif
