#include "nivo_tts.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

#include "EttsLog.h"
#include "MToken.h"
#include "PrintMan.h"
#include "PrtLab.h"
#include "PrtMonoLab.h"
#include "PrtPhSeq.h"
#include "SoundDriver.h"
#include "Tokenizer.h"
#include "Utterance.h"
#include "ibNormalize.h"
#include "ibString.h"

namespace {

// Debug outputs go here unless ETTS_DEBUG_DIR or the driver says otherwise.
const char* const DEFAULT_DEBUG_DIR = "/tmp/etts-debug/";

std::string fromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : std::string(fallback);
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

bool Nivo_tts::jniinit(const char* dataroot) {
    RequestLock lock(*this);
    if (!lock.held()) return false;
    std::string reason;
    if (loadData(dataroot, reason)) return true;
    EttsLog::format("Error: %s", reason.c_str());
    return false;
}

bool Nivo_tts::loadData(const std::string& root, std::string& reason) {
    // The old tables go first, so that a reload never holds two copies.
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

bool Nivo_tts::jnisynt(const char* txt, SoundDriver& driver, size_t chunkSize) {
    return jnisynt(txt, driver, chunkSize, stopTicket());
}

bool Nivo_tts::jnisynt(const char* txt, SoundDriver& driver, size_t chunkSize, unsigned long ticket) {
    RequestLock lock(*this);
    if (!lock.held()) return false;
    std::vector<SpeechSegment> segments(1);
    segments[0].text = txt;
    request(segments, driver, chunkSize, ticket);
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
    analyys.unload();
    lexicon.reset();
    htseng.unload();
    return true;
}

Nivo_tts::Status Nivo_tts::speak(const std::vector<SpeechSegment>& segments, SoundDriver& driver, size_t chunkSize,
                                 unsigned long ticket) {
    RequestLock lock(*this);
    if (!lock.held()) return Status::busy;
    if (getSampleRate() == 0) return Status::noVoice;
    request(segments, driver, chunkSize, ticket);
    return Status::done;
}

void Nivo_tts::request(const std::vector<SpeechSegment>& segments, SoundDriver& driver, size_t chunkSize,
                       unsigned long ticket) {
    Utterance utt;
    PrintMan printMan;
    PrtLab prtLab;
    prtLab.setHTSeng(&htseng);
    htseng.setCalback(&driver, chunkSize, ticket);
    printMan.addPrinter(&prtLab);
    // Between sentences too: a stop during the analysis of one, or a refusal
    // that ended the last, leaves the rest of the text unread.
    printMan.setStopCheck([this] { return htseng.requestOver(); });
    const bool normalizing = normalize;
    // A speech mark goes to the scanner as a mark of its own kind, which
    // hands it to the next token.  The spaces before it are one more than an
    // identifier holds, so that a "#M#" of the text just before cannot take
    // its "#" as its own end; those after keep it from joining a word.
    static const std::string speechMark = std::string(27, ' ') + "#M#" + MToken::SPEECH_MARK + "# ";
    std::string text;
    for (const SpeechSegment& segment : segments) {
        if (htseng.requestOver()) break;
        htseng.scaleProsody(segment.rate, segment.pitch, segment.volume);
        if (segment.pauseMs > 0) htseng.silence(segment.pauseMs * getSampleRate() / 1000);
        text.clear();
        size_t from = 0;
        for (size_t i = 0; i < segment.marks.size() && i < segment.markAt.size(); ++i) {
            const size_t at = std::min(std::max(segment.markAt[i], from), segment.text.size());
            text.append(segment.text, from, at - from);
            text += speechMark;
            from = at;
        }
        text.append(segment.text, from, std::string::npos);
        htseng.setMarks(segment.marks.data(), std::min(segment.marks.size(), segment.markAt.size()));
        if (!text.empty()) {
            ibString input;
            input.setTextAND(text.c_str());
            // The text is the user's: no trace of its tokens and no input
            // message may reach a stream, whatever the driver's trace setting.
            input.setMessages(nullptr);
            ibNormalize normalized(input);
            normalized.setLexicon(&lexicon);
            Tokenizer::tokenize(normalizing ? static_cast<InBuffer*>(&normalized) : &input, &utt, &printMan, nullptr);
        }
        // Marks no token followed: where the text ends.
        htseng.markRest();
    }
    htseng.setMarks(nullptr, 0);
    // The driver dies with this request: nothing may write into it later.
    htseng.setCalback(nullptr, 0);
}

std::ostream* Nivo_tts::standardOutput() {
    return &std::cout;
}

int Nivo_tts::synteesi(InBuffer& input, const std::vector<Printer*>& extraPrinters) {
    Utterance utt;
    PrintMan printMan;
    PrtLab prtLab;
    if (debugSpeech) prtLab.setHTSeng(&htseng);
    // The three printers make their files in one directory, opened once.
    prtLab.shareDirectory(&debugDirectory);
    if (debugFiles) prtLab.setOutPath(debugDir);
    // Without files or speech the label printer would only cost time.
    if (debugSpeech || debugFiles) printMan.addPrinter(&prtLab);
    PrtMonoLab prtMonoLab;
    PrtPhSeq prtPhSeq;
    if (debugFiles) {
        prtMonoLab.shareDirectory(&debugDirectory);
        prtMonoLab.setOutPath(debugDir);
        printMan.addPrinter(&prtMonoLab);
        prtPhSeq.shareDirectory(&debugDirectory);
        prtPhSeq.setOutPath(debugDir + "000.txt");
        printMan.addPrinter(&prtPhSeq);
    }
    for (Printer* p : extraPrinters) printMan.addPrinter(p);
    input.setMessages(trace);
    ibNormalize normalized(input);
    normalized.setLexicon(&lexicon);
    const int result =
        Tokenizer::tokenize(normalize ? static_cast<InBuffer*>(&normalized) : &input, &utt, &printMan, trace);
    // The next request walks the path again: it may have changed meanwhile.
    debugDirectory.close();
    return result;
}

bool Nivo_tts::jnishut() {
    RequestLock lock(*this);
    return lock.held();
}
