// Fuzz target: the voice file.  Every input is checked as the engine would
// read it; only an input that passes is written out and loaded by
// libHTSEngine, and then the engine must load it: a pass the engine refuses,
// a crash, a huge allocation (the run's -malloc_limit_mb) or a leak in the
// loader are all findings.  Seeds: a small voice made by small_voice.py and
// the demo voice.  With ETTS_FUZZ_VOICE_UNCHECKED=1 in the environment the
// check is skipped and every input goes to the engine: that run finds the
// inputs the check must refuse (kept in regressions/voice/).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HTSVoiceCheck.h"
#include "HTS_engine.h"
#include "HTSaudio.h"
#include "test_support.h"

namespace {

std::string dir;   // a directory of this process for the voice file
std::string path;  // dir + "/vork.htsvoice"
bool unchecked = false;

void removeDir() {
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/etts-fuzz-voice-XXXXXX";
    if (!mkdtemp(templ.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    dir = templ;
    path = dir + "/vork.htsvoice";
    std::atexit(removeDir);
    const char* u = std::getenv("ETTS_FUZZ_VOICE_UNCHECKED");
    unchecked = u && *u == '1';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!unchecked && !HTSVoiceCheck::checkBytes("vork.htsvoice", data, size).empty()) return 0;
    test_support::writeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    char* voices[] = {name.data()};
    // Zeroed first, so the audio module makes a fresh interface record.
    HTS_Engine engine;
    std::memset(&engine, 0, sizeof engine);
    HTS_Engine_initialize(&engine);
    const bool loaded = HTS_Engine_load(&engine, voices, 1) == TRUE;
    HTS_Engine_clear(&engine);
    // HTS_Engine_clear initialises the engine again, audio record included.
    HTS_Audio_release_interface(&engine.audio);
    if (!loaded && !unchecked) {
        std::fputs("fuzz_voice: the check passed a voice the engine refuses\n", stderr);
        std::abort();
    }
    return 0;
}
