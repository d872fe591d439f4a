// Fuzz target: the voice file.  Every input is checked as the engine would
// read it; only an input that passes is written out and loaded by
// libHTSEngine, and then the engine must load it: a pass the engine refuses,
// a crash, a huge allocation (the run's -malloc_limit_mb) or a leak in the
// loader are all findings.  Seeds: a small voice made by small_voice.py and
// the demo voice.  With ETTS_FUZZ_VOICE_UNCHECKED=1 in the environment the
// check is skipped and every input goes to the engine: that run finds the
// inputs the check must refuse (kept in regressions/voice/).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HTSEng.h"
#include "HTSVoiceCheck.h"
#include "HTS_engine.h"
#include "fuzz_support.h"
#include "test_support.h"

namespace {

bool unchecked = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* u = std::getenv("ETTS_FUZZ_VOICE_UNCHECKED");
    unchecked = u && *u == '1';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!unchecked && !HTSVoiceCheck::checkBytes("vork.htsvoice", data, size).empty()) return 0;
    const std::string path = fuzz_support::scratchFile("vork.htsvoice");
    test_support::writeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    std::string name = path;
    char* voices[] = {name.data()};
    bool loaded;
    {
        // The wrapper's engine record, loaded directly: the wrapper's init would check again.
        HTSEng eng;
        loaded = HTS_Engine_load(&eng.getHtsEngine(), voices, 1) == TRUE;
    }
    if (!loaded && !unchecked) {
        std::fputs("fuzz_voice: the check passed a voice the engine refuses\n", stderr);
        std::abort();
    }
    return 0;
}
