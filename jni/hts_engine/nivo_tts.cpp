#include "nivo_tts.h"

#include <cstdlib>
#include <iostream>

#include "PrintMan.h"
#include "PrtLab.h"
#include "PrtMonoLab.h"
#include "PrtPhSeq.h"
#include "SoundDriver.h"
#include "Tokenizer.h"
#include "Utterance.h"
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

void Nivo_tts::jniinit(const char* dataroot) {
    std::string root(dataroot);
    analyys.load(root);
    htseng.init(root);
}

void Nivo_tts::jnisynt(const char* txt, SoundDriver& driver, size_t chunkSize) {
    Utterance utt;
    PrintMan printMan;
    PrtLab prtLab;
    prtLab.setHTSeng(&htseng);
    htseng.setCalback(&driver, chunkSize);
    printMan.addPrinter(&prtLab);
    {
        ibString input;
        input.setTextAND(txt);
        Tokenizer::tokenize(&input, &utt, &printMan);
    }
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
    return Tokenizer::tokenize(&input, &utt, &printMan, trace);
}

void Nivo_tts::jnishut() {}
