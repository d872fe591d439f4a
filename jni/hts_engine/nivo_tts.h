#ifndef NIVO_TTS_H
#define NIVO_TTS_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "HTSEng.h"
#include "LispAna.h"

class InBuffer;
class Printer;
class SoundDriver;

// The synthesis facade: owns the engine wrapper, holds the process-wide
// analyser, loads both from the data directory and wires one request's
// pipeline (utterance, printers, input source, sound driver, scanner).
class Nivo_tts {
public:
    /* Nivo_tts: an engine without a voice; the debug settings from the environment */
    Nivo_tts();
    /* ~Nivo_tts: destroys the engine wrapper */
    virtual ~Nivo_tts();

    /* getAna: the process-wide analyser used by the token nodes */
    static LispAna& getAna();

    /* jniinit: loads the dictionaries and the voice from dataroot (no trailing "/") */
    void jniinit(const char* dataroot);
    /* jnisynt: one request from Java: speaks the Latin-9 text txt, streaming chunks of chunkSize bytes to driver (not
     * owned); writes no file */
    void jnisynt(const char* txt, SoundDriver& driver, size_t chunkSize);
    /* synteesi: one request from standard input, writing the debug files; the argument is not used */
    void synteesi(std::string ignored);
    /* synteesi: the same debug request over any input source, with extra printers after the debug ones (not owned);
     * the scanner's result: 1, or -1 when overlong tokens were skipped */
    int synteesi(InBuffer& input, const std::vector<Printer*>& extraPrinters = {});
    /* jnishut: does nothing */
    void jnishut();

    /* setDebugDir: the debug output directory; a missing trailing "/" is added */
    void setDebugDir(const std::string& dir);
    /* getDebugDir: the debug output directory, ending in "/" */
    const std::string& getDebugDir() const { return debugDir; }
    /* setDebugInput: the file read by the ibFail input source */
    void setDebugInput(const std::string& path) { debugInput = path; }
    /* getDebugInput: the file read by the ibFail input source */
    const std::string& getDebugInput() const { return debugInput; }

    /* setTrace: where the debug request's scanner trace and input messages go (not owned); standard output unless
     * set, null: nowhere, at no cost */
    void setTrace(std::ostream* out) { trace = out; }
    /* setDebugFiles: whether the debug request writes the label, mono label and sequence files (on unless set) */
    void setDebugFiles(bool on) { debugFiles = on; }
    /* setDebugSpeech: whether the debug request's label printer feeds the engine (on unless set) */
    void setDebugSpeech(bool on) { debugSpeech = on; }

    /* htseng: the engine wrapper, for the native driver's own requests */
    HTSEng& getEngine() { return htseng; }

    static LispAna analyys;

private:
    Nivo_tts(const Nivo_tts&) = delete;
    Nivo_tts& operator=(const Nivo_tts&) = delete;

    HTSEng htseng;
    std::string debugDir;
    std::string debugInput;
    /* standardOutput: the debug request's trace stream unless set */
    static std::ostream* standardOutput();

    std::ostream* trace = standardOutput();
    bool debugFiles = true;
    bool debugSpeech = true;
};

#endif
