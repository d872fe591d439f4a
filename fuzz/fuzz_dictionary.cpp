// Fuzz target: the gzip dictionary reader and the dictionary loader.  Each
// input is tried twice: its bytes as they are, as both dictionary files (the
// reader's gzip and DEFLATE handling), and compressed by zlib, so that the
// loader's line and field parsing sees arbitrary text too.  After each load a
// few words are analysed against the tables just built.

#include <cstddef>
#include <cstdint>
#include <string>

#include "LispAna.h"
#include "fuzz_support.h"
#include "test_support.h"
#include "zifstream.h"

namespace {

void loadAndAnalyse(const std::string& bytes) {
    const std::string stems = fuzz_support::scratchFile("stems.gzxt");
    test_support::writeFile(stems, bytes);
    test_support::writeFile(fuzz_support::scratchFile("format.gzxt"), bytes);
    {
        zifstream in(stems);
        std::string line;
        while (std::getline(in, line)) {
        }
    }
    LispAna ana;
    ana.load(stems.substr(0, stems.rfind('/')));
    static const char* const words[] = {"maja", "majadele", "raudteejaam", "a", ""};
    for (const char* w : words) {
        dequeStemDataPair parts;
        ana.CWanalysisR(parts, w, std::char_traits<char>::length(w));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    loadAndAnalyse(bytes);
    loadAndAnalyse(test_support::gzipBytes(bytes, 1));
    return 0;
}
