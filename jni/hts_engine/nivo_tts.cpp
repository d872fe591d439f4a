#include "nivo_tts.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <iostream>

#include "MToken.h"
#include "PrintMan.h"
#include "PrtLab.h"
#include "PrtMonoLab.h"
#include "PrtPhSeq.h"
#include "SoundDriver.h"
#include "Tokenizer.h"
#include "Utterance.h"
#include "ibNormalize.h"
#include "ibStdin.h"
#include "ibString.h"

namespace {

// Debug outputs go here unless ETTS_DEBUG_DIR or the driver says otherwise.
const char* const DEFAULT_DEBUG_DIR = "/tmp/etts-debug/";
// The file read by the ibFail source unless ETTS_DEBUG_INPUT says otherwise.
const char* const DEFAULT_DEBUG_INPUT = "/tmp/etts-debug/input.txt";

std::string fromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : std::string(fallback);
}

}  // namespace

Nivo_tts::Nivo_tts() {
    setDebugDir(fromEnvironment("ETTS_DEBUG_DIR", DEFAULT_DEBUG_DIR));
    setDebugInput(fromEnvironment("ETTS_DEBUG_INPUT", DEFAULT_DEBUG_INPUT));
}

Nivo_tts::~Nivo_tts() {}

LispAna& Nivo_tts::getAna() {
    return analyys;
}

void Nivo_tts::setDebugDir(const std::string& dir) {
    debugDir = dir;
    if (debugDir.empty() || debugDir.back() != '/') debugDir += '/';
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
    std::string root(dataroot);
    analyys.load(root);
    htseng.init(root);
    return true;
}

bool Nivo_tts::jnisynt(const char* txt, SoundDriver& driver, size_t chunkSize) {
    return jnisynt(txt, driver, chunkSize, stopTicket());
}

bool Nivo_tts::jnisynt(const char* txt, SoundDriver& driver, size_t chunkSize, unsigned long ticket) {
    RequestLock lock(*this);
    if (!lock.held()) return false;
    std::vector<SpeechSegment> segments(1);
    segments[0].text = txt;
    request(segments, driver, chunkSize, ticket, &std::cout);
    return true;
}

Nivo_tts::Status Nivo_tts::open(const char* dataroot, std::string& reason) {
    RequestLock lock(*this);
    if (!lock.held()) return Status::busy;
    const std::string root(dataroot);
    const bool dictionaries = analyys.load(root);
    const bool voice = htseng.init(root) == 1;
    if (dictionaries && voice) return Status::done;
    // Half the data would speak some words and not others: none at all.
    analyys.unload();
    htseng.unload();
    const char* what = voice ? "the dictionaries" : dictionaries ? "the voice" : "the voice and the dictionaries";
    reason = std::string(what) + " could not be loaded from " + root + "; nothing is loaded";
    return Status::noData;
}

bool Nivo_tts::close() {
    RequestLock lock(*this);
    if (!lock.held()) return false;
    analyys.unload();
    htseng.unload();
    return true;
}

Nivo_tts::Status Nivo_tts::speak(const std::vector<SpeechSegment>& segments, SoundDriver& driver, size_t chunkSize,
                                 unsigned long ticket) {
    RequestLock lock(*this);
    if (!lock.held()) return Status::busy;
    if (getSampleRate() == 0) return Status::noVoice;
    request(segments, driver, chunkSize, ticket, nullptr);
    return Status::done;
}

void Nivo_tts::request(const std::vector<SpeechSegment>& segments, SoundDriver& driver, size_t chunkSize,
                       unsigned long ticket, std::ostream* trace) {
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
    // hands it to the next token; spaces keep it from joining a word.
    static const char speechMark[] = {' ', '#', 'M', '#', MToken::SPEECH_MARK, '#', ' ', 0};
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
            // Without a trace, no input message either: the text is the
            // user's, and a host may use standard output for something else.
            if (!trace) input.setMessages(nullptr);
            ibNormalize normalized(input);
            Tokenizer::tokenize(normalizing ? static_cast<InBuffer*>(&normalized) : &input, &utt, &printMan, trace);
        }
        // Marks no token followed: where the text ends.
        htseng.markRest();
    }
    htseng.setMarks(nullptr, 0);
    // The driver dies with this request: nothing may write into it later.
    htseng.setCalback(nullptr, 0);
}

void Nivo_tts::synteesi(std::string) {
    ibStdin input;
    synteesi(input);
}

std::ostream* Nivo_tts::standardOutput() {
    return &std::cout;
}

int Nivo_tts::synteesi(InBuffer& input, const std::vector<Printer*>& extraPrinters) {
    Utterance utt;
    PrintMan printMan;
    PrtLab prtLab;
    if (debugSpeech) prtLab.setHTSeng(&htseng);
    if (debugFiles) prtLab.setOutPath(debugDir);
    // Without files or speech the label printer would only cost time.
    if (debugSpeech || debugFiles) printMan.addPrinter(&prtLab);
    PrtMonoLab prtMonoLab;
    PrtPhSeq prtPhSeq;
    if (debugFiles) {
        prtMonoLab.setOutPath(debugDir);
        printMan.addPrinter(&prtMonoLab);
        prtPhSeq.setOutPath(debugDir + "000.txt");
        printMan.addPrinter(&prtPhSeq);
    }
    for (Printer* p : extraPrinters) printMan.addPrinter(p);
    input.setMessages(trace);
    ibNormalize normalized(input);
    return Tokenizer::tokenize(normalize ? static_cast<InBuffer*>(&normalized) : &input, &utt, &printMan, trace);
}

bool Nivo_tts::jnishut() {
    RequestLock lock(*this);
    return lock.held();
}
