#ifndef ETTS_FUZZ_SUPPORT_H
#define ETTS_FUZZ_SUPPORT_H

// What the fuzz targets share: a quiet standard output, scratch files and one
// front-end run.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "InBuffer.h"
#include "PrintMan.h"
#include "PrtLab.h"
#include "Tokenizer.h"
#include "Utterance.h"

namespace fuzz_support {

/* quietStdout: sends standard output (the scanner's trace, the input hooks) to /dev/null, so a run
   measures the front end and not the terminal */
inline void quietStdout() {
    if (!std::freopen("/dev/null", "w", stdout)) std::fclose(stdout);
}

/* scratchFile: the path of a file called name in a directory of this process, made at the first call under
   $TMPDIR (or /tmp); directory and files are removed at exit */
inline std::string scratchFile(const std::string& name) {
    static std::string dir;
    static std::vector<std::string> files;
    if (dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/etts-fuzz-XXXXXX";
        if (!mkdtemp(templ.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        dir = templ;
        std::atexit([] {
            for (const std::string& f : files) std::remove(f.c_str());
            rmdir(dir.c_str());
        });
    }
    const std::string path = dir + "/" + name;
    bool known = false;
    for (const std::string& f : files) known = known || f == path;
    if (!known) files.push_back(path);
    return path;
}

/* runFrontEnd: scans input into a sentence tree and builds every label line of every finished sentence;
   the label printer has no engine, so nothing is synthesized; the scanner's result */
inline int runFrontEnd(InBuffer& input) {
    Utterance utt;
    PrintMan printMan;
    PrtLab prtLab;
    printMan.addPrinter(&prtLab);
    return Tokenizer::tokenize(&input, &utt, &printMan, nullptr);  // no trace: it would only cost time
}

}  // namespace fuzz_support

#endif
