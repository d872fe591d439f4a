/*
 * Writes each message to standard error and, when one is open, to a file, with one mutex guarding
 * the level and the file pointer across threads.
 */
#include "SdLog.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex lock;
int level = 3;
FILE* file = nullptr;

}  // namespace

void SdLog::say(int at, const std::string& message) {
    std::lock_guard<std::mutex> guard(lock);
    // At the starting level 3, messages of level 4 and 5 are dropped.
    if (at > level) return;
    std::fprintf(stderr, "sd_etts: %s\n", message.c_str());
    std::fflush(stderr);
    if (file != nullptr) {
        std::fprintf(file, "sd_etts: %s\n", message.c_str());
        std::fflush(file);
    }
}

void SdLog::setLevel(int to) {
    std::lock_guard<std::mutex> guard(lock);
    level = to;
}

bool SdLog::openFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "ae");
    // Failing here leaves the former file in use.
    if (f == nullptr) return false;
    std::lock_guard<std::mutex> guard(lock);
    if (file != nullptr) std::fclose(file);
    file = f;
    return true;
}

void SdLog::closeFile() {
    std::lock_guard<std::mutex> guard(lock);
    if (file != nullptr) std::fclose(file);
    file = nullptr;
}
