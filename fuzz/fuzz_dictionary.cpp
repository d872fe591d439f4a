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

namespace {

void loadAndAnalyse(const std::string& bytes) {
    // The same bytes as both files: written once.
    const std::string path = fuzz_support::scratchFile("dictionary.gzxt");
    test_support::writeFile(path, bytes);
    LispAna ana;
    ana.loadFiles(path, path);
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
