// Fuzz target: the gzip dictionary reader and the dictionary loader.  Each
// input is tried twice: its bytes as they are, as both dictionary files (the
// reader's gzip and DEFLATE handling), and compressed by zlib, so that the
// loader's line and field parsing sees arbitrary text too.  After each load a
// few words are analysed against the tables just built.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LispAna.h"
#include "test_support.h"
#include "zifstream.h"

namespace {

std::string dir;  // a directory of this process for the two dictionary files

void removeDir() {
    std::remove((dir + "/stems.gzxt").c_str());
    std::remove((dir + "/format.gzxt").c_str());
    rmdir(dir.c_str());
}

void loadAndAnalyse(const std::string& bytes) {
    test_support::writeFile(dir + "/stems.gzxt", bytes);
    test_support::writeFile(dir + "/format.gzxt", bytes);
    {
        zifstream in(dir + "/stems.gzxt");
        std::string line;
        while (std::getline(in, line)) {
        }
    }
    LispAna ana;
    ana.load(dir);
    static const char* const words[] = {"maja", "majadele", "raudteejaam", "a", ""};
    for (const char* w : words) {
        dequeStemDataPair parts;
        ana.CWanalysisR(parts, w, std::char_traits<char>::length(w));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/etts-fuzz-dict-XXXXXX";
    if (!mkdtemp(templ.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    dir = templ;
    std::atexit(removeDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    loadAndAnalyse(bytes);
    loadAndAnalyse(test_support::gzipBytes(bytes, 1));
    return 0;
}
