#ifndef HTSENG_H
#define HTSENG_H

#include <cstddef>
#include <cstdio>
#include <string>

#include "HTS_engine.h"

class SoundDriver;

// The one HTS engine of the process: loads the voice from the data directory,
// binds the engine's audio output to a request's sound driver and turns the
// label lines of one sentence into speech.
class HTSEng {
public:
    /* HTSEng: an initialised engine without a voice; the debug streams null */
    HTSEng();
    /* ~HTSEng: clears the engine, then closes each debug stream that is set */
    virtual ~HTSEng();

    /* init: loads rootdir + "/vork.htsvoice"; 1 on success, 0 on failure */
    int init(const std::string& rootdir);
    /* setCalback: binds the audio output to callback in chunks of max_buff bytes (null clears the binding) */
    int setCalback(SoundDriver* callback, size_t max_buff);
    /* synt: synthesizes one sentence from num_lines label lines; 0 on success, 1 on failure */
    int synt(char** lab, size_t num_lines);

    HTS_Engine engine;

private:
    HTSEng(const HTSEng&) = delete;
    HTSEng& operator=(const HTSEng&) = delete;

    FILE* durfp = nullptr;
    FILE* mgcfp = nullptr;
    FILE* lf0fp = nullptr;
    FILE* lpffp = nullptr;
    FILE* wavfp = nullptr;
    FILE* rawfp = nullptr;
    FILE* tracefp = nullptr;

    bool voiceLoaded = false;      // the last init loaded a voice
    bool noVoiceReported = false;  // the missing voice was reported since the last init
};

#endif
