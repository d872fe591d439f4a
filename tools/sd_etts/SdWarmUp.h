#ifndef SDWARMUP_H
#define SDWARMUP_H

#include <string>
#include <vector>

// What the output module speaks ahead, in idle time, into the library's
// audio cache of short utterances: the requests a screen reader's user
// hears first and most, one letter or key name each, so that the first CHAR
// or KEY of one is answered from the cache as a repeated one is.  Each is
// the request the module itself makes for that CHAR or KEY (through
// SdKeys), so its cache key is the one a real message looks up.
class SdWarmUp {
public:
    /* texts: the requests, most wanted first and each once: the letters of the Estonian alphabet, the digits, common
     * marks, then the words of common key names as SdKeys reads them (UTF-8, each an etts_speak text without flags) */
    static const std::vector<std::string>& texts();
};

#endif
