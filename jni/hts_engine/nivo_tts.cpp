#include "nivo_tts.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "DebugPrinters.h"
#include "EttsLog.h"
#include "MToken.h"
#include "PrintMan.h"
#include "PrtLab.h"
#include "SoundDriver.h"
#include "Tokenizer.h"
#include "Utterance.h"
#include "UtteranceCache.h"
#include "ibNormalize.h"
#include "ibPunctuation.h"
#include "ibString.h"

namespace {

// Debug outputs go here unless ETTS_DEBUG_DIR or the driver says otherwise.
const char* const DEFAULT_DEBUG_DIR = "/tmp/etts-debug/";

std::string fromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : std::string(fallback);
}

// The source the scanner reads: the text as it is, normalized, or normalized
// with its punctuation named; without marks to name that stage is left out,
// so the text is exactly the normalizer's.
InBuffer* readAloud(InBuffer& input, InBuffer& normalized, InBuffer& punctuated, bool normalizing,
                    PunctuationReader::Marks punctuating) {
    if (!normalizing) return &input;
    return punctuating != 0 ? &punctuated : &normalized;
}

// The bytes the scanner will read of a short text, through the same stages
// as the request; empty when they are more than the audio cache keeps.
std::string scannerText(const std::string& text, bool normalizing, PunctuationReader::Marks punctuating,
                        const Lexicon& lexicon) {
    if (text.size() > UtteranceCache::MAX_TEXT) return std::string();
    if (!normalizing) return text;
    ibString input;
    input.setTextAND(text.c_str());
    input.setMessages(nullptr);
    ibNormalize normalized(input);
    normalized.setLexicon(&lexicon);
    normalized.setAnalyser(&Nivo_tts::getAna());
    ibPunctuation punctuated(normalized, punctuating);
    InBuffer* source = readAloud(input, normalized, punctuated, normalizing, punctuating);
    std::string out;
    char block[UtteranceCache::MAX_TEXT + 1];
    char* p = block;
    for (int n; (n = source->readBuffer(p, sizeof block)) > 0; p = block) {
        out.append(p, static_cast<size_t>(n));
        if (out.size() > UtteranceCache::MAX_TEXT) return std::string();
    }
    return out;
}

}  // namespace

Nivo_tts::Nivo_tts() {
    setDebugDir(fromEnvironment("ETTS_DEBUG_DIR", DEFAULT_DEBUG_DIR));
}

LispAna& Nivo_tts::getAna() {
    return analyys;
}

void Nivo_tts::setDebugDir(const std::string& dir) {
    debugDir = dir;
    if (debugDir.empty() || debugDir.back() != '/') debugDir += '/';
    debugDirectory.setPath(debugDir);
}

// A call from the audio callback runs on the thread that holds the lock: it
// is refused, since waiting for the lock would wait for itself.
class Nivo_tts::RequestLock {
public:
    explicit RequestLock(Nivo_tts& tts) : tts(tts) {
        if (tts.insideRequest()) return;
        lock = std::unique_lock<std::mutex>(tts.requestMutex);
        tts.requestThread = std::this_thread::get_id();
    }
    ~RequestLock() {
        if (lock) tts.requestThread = std::thread::id();
    }
    bool held() const { return lock.owns_lock(); }

private:
    RequestLock(const RequestLock&) = delete;
    RequestLock& operator=(const RequestLock&) = delete;
    Nivo_tts& tts;
    std::unique_lock<std::mutex> lock;
};

// What every request is made of, in the order it is built: the utterance,
// the print manager and the label printer that speaks; bound, the engine
// speaks to the driver until the request ends.
class Nivo_tts::Request {
public:
    Request(Nivo_tts& tts, const RequestSettings& settings) : tts(tts), settings(settings), utt(&analyys) {}
    ~Request() {
        if (!bound) return;
        tts.htseng.setMarks(nullptr, 0);
        // The driver dies with this request: nothing may write into it later.
        tts.htseng.setCalback(nullptr, 0);
    }

    /* bind: the engine speaks to driver, with the lines of speaker (null: of the request's own label printer, which
     * goes first), for the rest of the request */
    void bind(SoundDriver& driver, size_t chunkSize, unsigned long ticket, PrtLab* speaker = nullptr) {
        (speaker ? *speaker : prtLab).setHTSeng(&tts.htseng);
        rebind(driver, chunkSize, ticket);
        if (!speaker) printMan.addPrinter(&prtLab);
        // Between sentences too: a stop during the analysis of one, or a
        // refusal that ended the last, leaves the rest of the text unread.
        HTSEng& engine = tts.htseng;
        printMan.setStopCheck([&engine] { return engine.requestOver(); });
    }
    /* rebind: the same binding with another driver in between */
    void rebind(SoundDriver& driver, size_t chunkSize, unsigned long ticket) {
        tts.htseng.setCalback(&driver, chunkSize, ticket, settings);
        bound = true;
    }
    /* add: a printer that sees each sentence after those added before */
    void add(Printer* printer) { printMan.addPrinter(printer); }
    /* read: the scanner over input, normalized and punctuated as the settings say, its trace and the input's
     * messages to trace (null: none); the scanner's result */
    int read(InBuffer& input, std::ostream* trace) {
        input.setMessages(trace);
        ibNormalize normalized(input);
        normalized.setLexicon(&tts.lexicon);
        normalized.setAnalyser(&analyys);
        ibPunctuation punctuated(normalized, settings.punctuation);
        InBuffer* source = readAloud(input, normalized, punctuated, settings.normalize, settings.punctuation);
        // A driver that wants the words: each token's span of the caller's text.
        if (tts.htseng.words()) source->keepSpans();
        return Tokenizer::tokenize(source, &utt, &printMan, trace);
    }

private:
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    Nivo_tts& tts;
    const RequestSettings& settings;
    Utterance utt;
    PrintMan printMan;
    PrtLab prtLab;
    bool bound = false;
};

bool Nivo_tts::jniinit(const char* dataroot) {
    RequestLock lock(*this);
    if (!lock.held()) return false;
    std::string reason;
    if (loadData(dataroot, reason)) return true;
    EttsLog::format("Error: %s", reason.c_str());
    return false;
}

bool Nivo_tts::loadData(const std::string& root, std::string& reason) {
    // The old tables go first, so that a reload never holds two copies; the
    // audio of the old voice goes with them.
    cache.release();
    analyys.unload();
    lexicon.reset();
    // Nothing else touches the analyser while the lock is held, so it can
    // load on its own thread while this one loads the voice.  The voice is
    // the longer of the two: the start-up costs little more than it alone.
    bool dictionariesOk = false;
    auto loadDictionaries = [this, &root, &dictionariesOk]() noexcept {
        try {
            dictionariesOk = analyys.load(root);
            // Optional: without one, or with one that cannot be used (said in one line), the built-in entries.
            lexicon.load(root + "/lexicon.txt");
        } catch (...) {
            dictionariesOk = false;
        }
    };
    std::thread dictionaries;
    try {
        dictionaries = std::thread(loadDictionaries);
    } catch (...) {
        loadDictionaries();  // no thread to be had: one after the other
    }
    bool voiceOk = false;
    try {
        voiceOk = htseng.init(root) == 1;
    } catch (...) {
        voiceOk = false;
    }
    if (dictionaries.joinable()) dictionaries.join();
    if (voiceOk && dictionariesOk) return true;
    // Half the data would speak some words and not others: none at all.
    htseng.unload();
    analyys.unload();
    lexicon.reset();
    const char* what = voiceOk ? "the dictionaries" : dictionariesOk ? "the voice" : "the voice and the dictionaries";
    reason = std::string(what) + " could not be loaded from " + root + "; nothing is loaded";
    return false;
}

RequestSettings Nivo_tts::settings() const {
    RequestSettings s = htseng.settings();
    s.normalize = normalize;
    s.punctuation = punctuation;
    return s;
}

bool Nivo_tts::jnisynt(const char* txt, SoundDriver& driver, size_t chunkSize) {
    return jnisynt(txt, driver, chunkSize, stopTicket(), settings());
}

bool Nivo_tts::jnisynt(const char* txt, SoundDriver& driver, size_t chunkSize, unsigned long ticket,
                       const RequestSettings& settings) {
    SpeechSegment segment;
    segment.text = txt;
    return jnisynt(std::move(segment), driver, chunkSize, ticket, settings);
}

bool Nivo_tts::jnisynt(SpeechSegment segment, SoundDriver& driver, size_t chunkSize, unsigned long ticket,
                       const RequestSettings& settings) {
    RequestLock lock(*this);
    if (!lock.held()) return false;
    std::vector<SpeechSegment> segments(1);
    segments[0] = std::move(segment);
    request(segments, driver, chunkSize, ticket, settings);
    return true;
}

Nivo_tts::Status Nivo_tts::open(const char* dataroot, std::string& reason) {
    RequestLock lock(*this);
    if (!lock.held()) return Status::busy;
    return loadData(dataroot, reason) ? Status::done : Status::noData;
}

bool Nivo_tts::close() {
    RequestLock lock(*this);
    if (!lock.held()) return false;
    cache.release();
    analyys.unload();
    lexicon.reset();
    htseng.unload();
    return true;
}

Nivo_tts::Status Nivo_tts::speak(const std::vector<SpeechSegment>& segments, SoundDriver& driver, size_t chunkSize,
                                 unsigned long ticket, const RequestSettings& settings) {
    RequestLock lock(*this);
    if (!lock.held()) return Status::busy;
    if (getSampleRate() == 0) return Status::noVoice;
    request(segments, driver, chunkSize, ticket, settings);
    return Status::done;
}

Nivo_tts::Status Nivo_tts::speak(InBuffer& input, const Outputs& outputs, unsigned long ticket,
                                 const RequestSettings& settings, int& scanned) {
    scanned = 1;
    RequestLock lock(*this);
    if (!lock.held()) return Status::busy;
    if (getSampleRate() == 0) return Status::noVoice;
    Request r(*this, settings);
    if (outputs.driver) {
        r.bind(*outputs.driver, outputs.chunkSize, ticket, outputs.speaker);
    } else if (outputs.speaker) {
        // Without a driver it speaks nothing, but collects its lines.
        outputs.speaker->setHTSeng(&htseng);
    }
    for (Printer* p : outputs.printers) r.add(p);
    scanned = r.read(input, outputs.trace);
    return Status::done;
}

void Nivo_tts::request(const std::vector<SpeechSegment>& segments, SoundDriver& driver, size_t chunkSize,
                       unsigned long ticket, const RequestSettings& settings) {
    // Made before the request, so that it outlives the engine's binding to it.
    std::optional<UtteranceCache::Recording> recording;
    Request r(*this, settings);
    r.bind(driver, chunkSize, ticket);
    // A short utterance heard before is played from the cache; heard for the
    // first time, its audio is recorded on the way to the driver.
    const std::string cacheText = shortUtterance(segments, settings.normalize, settings.punctuation);
    // With word events the spans are kept too: they depend on the caller's text as well.
    auto keyNow = [&]() {
        std::string k = UtteranceCache::key(cacheText, htseng.getHtsEngine(), settings.phraseStreaming);
        if (htseng.words() && !k.empty()) UtteranceCache::addSpans(k, segments[0].text, segments[0].spans);
        return k;
    };
    const std::string cacheKey = keyNow();
    if (cache.play(cacheKey, htseng.getAudio(), htseng.words())) return;
    if (!cacheKey.empty()) {
        recording.emplace(cache, driver);
        r.rebind(*recording, chunkSize, ticket);
        r.add(&*recording);  // after the label printer: sees each sentence's end after its audio
    }
    // A speech mark goes to the scanner as a mark of its own kind, which
    // hands it to the next token.  The spaces before it are one more than an
    // identifier holds, so that a "#M#" of the text just before cannot take
    // its "#" as its own end; those after keep it from joining a word.
    static const std::string speechMark = std::string(27, ' ') + "#M#" + MToken::SPEECH_MARK + "# ";
    std::string text;
    SpanMap withMarks;  // text's bytes to the segment's, past the speech marks put in
    for (const SpeechSegment& segment : segments) {
        if (htseng.requestOver()) break;
        htseng.scaleProsody(segment.rate, segment.pitch, segment.volume);
        if (segment.pauseMs > 0) htseng.silence(segment.pauseMs * getSampleRate() / 1000);
        text.clear();
        withMarks.clear();
        size_t from = 0;
        for (size_t i = 0; i < segment.marks.size() && i < segment.markAt.size(); ++i) {
            const size_t at = std::min(std::max(segment.markAt[i], from), segment.text.size());
            text.append(segment.text, from, at - from);
            text += speechMark;
            withMarks.next(at - from, at - from, true);
            withMarks.next(speechMark.size(), 0, false);
            from = at;
        }
        text.append(segment.text, from, std::string::npos);
        htseng.setMarks(segment.marks.data(), std::min(segment.marks.size(), segment.markAt.size()));
        if (!text.empty()) {
            ibString input;
            input.setTextAND(text.c_str());
            // The text is the user's: no trace of its tokens and no input
            // message may reach a stream, whatever the driver's trace setting.
            withMarks.next(text.size() - withMarks.written(), text.size() - withMarks.written(), true);
            input.setSpans(segment.marks.empty() ? nullptr : &withMarks,
                           segment.spans.empty() ? nullptr : &segment.spans);
            r.read(input, nullptr);
        }
        // Marks no token followed: where the text ends.
        htseng.markRest();
    }
    // Kept only when heard whole, to the end, with the conditions of its key.
    if (recording && !htseng.requestOver() && !htseng.skippedForMemory() && cacheKey == keyNow())
        cache.keep(cacheKey, *recording);
}

std::string Nivo_tts::shortUtterance(const std::vector<SpeechSegment>& segments, bool normalizing,
                                     PunctuationReader::Marks punctuating) {
    // One segment of text alone: a pause or a mark is not in the audio the
    // cache keeps; without a voice or an audio buffer nothing would be heard.
    if (segments.size() != 1 || getSampleRate() == 0 || htseng.getAudio()->buff == nullptr) return std::string();
    const SpeechSegment& s = segments[0];
    if (s.pauseMs > 0 || !s.marks.empty()) return std::string();
    // The engine's conditions as the segment will be spoken, for the key.
    htseng.scaleProsody(s.rate, s.pitch, s.volume);
    return scannerText(s.text, normalizing, punctuating, lexicon);
}

void Nivo_tts::clearCache() {
    RequestLock lock(*this);
    if (lock.held()) cache.clear();
}

std::ostream* Nivo_tts::standardOutput() {
    return &std::cout;
}

int Nivo_tts::synteesi(InBuffer& input, const std::vector<Printer*>& extraPrinters) {
    RequestLock lock(*this);
    if (!lock.held()) return 1;
    const RequestSettings now = settings();
    Request r(*this, now);
    DebugPrinters files(debugDirectory);
    PrtLab speech;
    // With files, the label file printer speaks too, so the lines are made once.
    PrtLab& labels = debugFiles ? files.labels() : speech;
    if (debugSpeech) labels.setHTSeng(&htseng);
    std::vector<Printer*> printers;
    if (debugFiles)
        files.addTo(printers);
    else if (debugSpeech)  // without files or speech the label printer would only cost time
        printers.push_back(&speech);
    printers.insert(printers.end(), extraPrinters.begin(), extraPrinters.end());
    for (Printer* p : printers) r.add(p);
    return r.read(input, trace);
}

bool Nivo_tts::jnishut() {
    RequestLock lock(*this);
    if (!lock.held()) return false;
    // The service is done speaking: the audio it heard need not stay.
    cache.release();
    return true;
}
