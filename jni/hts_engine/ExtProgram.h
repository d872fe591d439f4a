#ifndef EXTPROGRAM_H
#define EXTPROGRAM_H

#include <string>
#include <vector>

// Runs one external program to completion.  The program is found on PATH and
// started without a shell, so no byte of an argument is ever interpreted.
class ExtProgram {
public:
    /* run: starts argv[0] with argv and waits for it; its exit status, or -1 when it could not be started */
    static int run(const std::vector<std::string>& argv);
};

#endif
