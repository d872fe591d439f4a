#ifndef NEAREXE_H
#define NEAREXE_H

#include <string>

// Places named relative to the running executable, so that an installed
// program finds what was installed beside it under any prefix, and after
// the installed tree has been moved.
class NearExe {
public:
    /* dir: the directory of the running executable (/proc/self/exe, no symbolic link left in it); empty when it
     * cannot be told */
    static std::string dir();
    /* resolve: path when it is absolute; else path taken relative to dir() ("../" steps taken off by hand); empty
     * when it is relative and dir() cannot be told */
    static std::string resolve(const std::string& path);
    /* isDirectory: path names a directory (following links) */
    static bool isDirectory(const std::string& path);
};

#endif
