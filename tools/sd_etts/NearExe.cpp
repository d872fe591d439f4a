/*
 * Finds the running executable's directory through /proc and builds paths from it, with an empty
 * string for failure.
 */
#include "NearExe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

std::string NearExe::dir() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path silently, so a full buffer counts as failure.
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) return "";
    const std::string exe(path.data(), static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}

std::string NearExe::resolve(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    std::string base = dir();
    if (base.empty()) return "";
    // The executable's path has no symbolic link left in it, so ".." can be
    // taken off by hand.
    std::string rest = path;
    // With base /usr/bin, "../share/x" gives /usr/share/x; only leading steps are taken off.
    while (rest.compare(0, 3, "../") == 0 && base.size() > 1) {
        base.resize(base.rfind('/'));
        rest.erase(0, 3);
    }
    return base + "/" + rest;
}

bool NearExe::isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
