#ifndef ETTS_TEST_SUPPORT_H
#define ETTS_TEST_SUPPORT_H

// Fixtures shared by the tests and the benchmarks.  Free of GoogleTest, so
// the benchmarks can use them too.

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LispAna.h"
#include "MToken.h"
#include "Utterance.h"

// ADDRESS_SANITIZER: whether the build runs under AddressSanitizer, whose
// shadow memory and quarantine make resident memory tell nothing.
#if defined(__SANITIZE_ADDRESS__)
#define ADDRESS_SANITIZER true
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ADDRESS_SANITIZER true
#endif
#endif
#ifndef ADDRESS_SANITIZER
#define ADDRESS_SANITIZER false
#endif

namespace test_support {

/* gzipBytes: data as a gzip member with only the 10-byte fixed header (no name, no time), as the
   dictionaries are written; with emptyFinalBlock the data is flushed first, so the member ends in
   a final block holding nothing.  Empty when zlib refuses. */
inline std::string gzipBytes(const std::string& data, int level = 9, bool emptyFinalBlock = false) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::string();
    std::string out;
    std::vector<unsigned char> chunk(16384);
    auto pump = [&](int flush) {
        int ret;
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            ret = deflate(&z, flush);
            out.append(reinterpret_cast<char*>(chunk.data()), chunk.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && ret != Z_STREAM_END && ret != Z_STREAM_ERROR));
    };
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    if (emptyFinalBlock) pump(Z_SYNC_FLUSH);
    pump(Z_FINISH);
    deflateEnd(&z);
    return out;
}

/* GzipHeader: the optional header fields of a gzip member; empty strings leave a field out */
struct GzipHeader {
    std::string extra;       // FEXTRA data (at most 65535 bytes)
    std::string name;        // FNAME, without its terminating 0
    std::string comment;     // FCOMMENT, without its terminating 0
    bool headerCrc = false;  // FHCRC
};

/* gzipWithHeader: data as one gzip member whose header carries the given optional fields, in the order
   RFC 1952 puts them, as plain gzip and other tools write them */
inline std::string gzipWithHeader(const std::string& data, const GzipHeader& h, int level = 9) {
    std::string gz = gzipBytes(data, level);
    if (gz.size() < 18) return gz;
    std::string head = gz.substr(0, 10);
    int flags = 0;
    std::string fields;
    if (!h.extra.empty()) {
        flags |= 0x04;
        fields += static_cast<char>(h.extra.size() & 0xFF);
        fields += static_cast<char>(h.extra.size() >> 8);
        fields += h.extra;
    }
    if (!h.name.empty()) {
        flags |= 0x08;
        fields += h.name + std::string(1, '\0');
    }
    if (!h.comment.empty()) {
        flags |= 0x10;
        fields += h.comment + std::string(1, '\0');
    }
    if (h.headerCrc) flags |= 0x02;
    head[3] = static_cast<char>(flags);
    head += fields;
    if (h.headerCrc) {
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size()));
        head += static_cast<char>(crc & 0xFF);
        head += static_cast<char>((crc >> 8) & 0xFF);
    }
    return head + gz.substr(10);
}

/* writeFile: creates or truncates path with exactly these bytes */
inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/* referenceSplit: compound splitting without any memory of failed remainders, the plain recursive
   algorithm the analyser's must agree with */
inline bool referenceSplit(LispAna& ana, dequeStemDataPair& words, const char* win, size_t len) {
    stemData s = ana.analysis(win, len);
    if (s.pos != 'x') {
        words.emplace_back(std::string(win, len), s);
        return true;
    }
    if (len < 5) return false;
    for (size_t l = len - 1; l >= 2; --l) {
        s = ana.analysis(win, l);
        if (s.pos == 'x') continue;
        words.emplace_back(std::string(win, l), s);
        if (referenceSplit(ana, words, win + l, len - l)) return true;
        words.pop_back();
    }
    return false;
}

/* addTokens: feeds the tokens to the utterance the way the scanner does; true when the last one
   ended the sentence */
inline bool addTokens(Utterance& u, const std::vector<std::string>& tokens, std::string id = "") {
    MToken rec;
    rec.setUttID(id.data(), id.data() + id.size());
    bool end = false;
    for (std::string text : tokens) {
        rec.setToken(text.data(), text.data() + text.size());
        end = u.addToken(rec);
    }
    return end;
}

/* randomWord: minLen to maxLen Latin-9 letters, vowels and consonants about as often as in Estonian */
inline std::string randomWord(std::mt19937& rng, size_t minLen, size_t maxLen) {
    static const char vowels[] = "aaaeeeiiioouu\xf5\xe4\xe4\xf6\xfc";
    static const char consonants[] = "kkllmmnnssttrrvvpdghjb\xa8\270fz";
    const size_t len = minLen + rng() % (maxLen - minLen + 1);
    std::string w;
    bool vowel = rng() % 2 == 0;
    while (w.size() < len) {
        w += vowel ? vowels[rng() % (sizeof vowels - 1)] : consonants[rng() % (sizeof consonants - 1)];
        if (rng() % 3 != 0) vowel = !vowel;
    }
    return w;
}

/* POS_CODES: the part-of-speech codes the generated dictionaries use */
const char POS_CODES[] = "SAVDKPIJGHNO";

/* stemsText: a stem dictionary of the given number of lines, random but shaped like a real one */
inline std::string stemsText(size_t lines, unsigned seed = 1) {
    std::mt19937 rng(seed);
    std::string t;
    for (size_t i = 0; i < lines; ++i) {
        t += randomWord(rng, 3, 14);
        t += '\t';
        t += POS_CODES[rng() % (sizeof POS_CODES - 1)];
        t += '\t';
        t += static_cast<char>('a' + rng() % 26);
        t += '\t';
        if (rng() % 4 == 0) t += std::to_string(rng() % 9);
        t += '\t';
        if (rng() % 5 == 0) t += std::to_string(rng() % 9);
        t += '\t';
        t += rng() % 3 == 0 ? "1,4" : "1";
        t += '\n';
    }
    return t;
}

/* formsText: a formative dictionary of the given number of lines, random but shaped like a real one */
inline std::string formsText(size_t lines, unsigned seed = 2) {
    std::mt19937 rng(seed);
    const char* classes[] = {"A", "C", "E", "W"};
    std::string t;
    for (size_t i = 0; i < lines; ++i) {
        if (rng() % 20 != 0) t += randomWord(rng, 1, 6);
        t += '\t';
        t += rng() % 2 ? '0' : POS_CODES[rng() % (sizeof POS_CODES - 1)];
        t += '\t';
        for (size_t n = 1 + rng() % 8; n > 0; --n) t += static_cast<char>('a' + rng() % 26);
        t += '\t';
        switch (rng() % 4) {
            case 0:
                break;
            case 1:
                t += "-" + randomWord(rng, 1, 2);
                break;
            case 2:
                t += classes[rng() % 4];
                break;
            default:
                t += "x" + randomWord(rng, 1, 2);
                break;
        }
        t += '\n';
    }
    return t;
}

/* residentBytes: the process's resident memory (VmRSS), 0 when /proc cannot tell */
inline size_t residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
    }
    return 0;
}

/* logged: the lines of the captured standard error err, each with its line feed, without the prefix the log puts
   before the library's own lines ("HTS_API W " and date, time, process and thread, when it writes through liblog) */
inline std::string logged(const std::string& err) {
    std::string out;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("HTS_API W ", 0) == 0) {
            // Date, time, process and thread, the numbers padded with blanks.
            size_t at = 10;
            for (int field = 0; field < 4; ++field) {
                while (at < line.size() && line[at] == ' ') ++at;
                while (at < line.size() && line[at] != ' ') ++at;
            }
            line.erase(0, std::min(at + 1, line.size()));
        }
        out += line + "\n";
    }
    return out;
}
#ifdef ETTS_DRIVER
/* runDriver: runs the desktop driver with args, standard output to /dev/null and standard error into err, after
   calling asChild (if given) in the child; its exit status (-1 when it did not exit), and its peak resident memory in
   KiB into peakKiB (if given) */
inline int runDriver(const std::vector<std::string>& args, std::string& err, long* peakKiB = nullptr,
                     void (*asChild)() = nullptr) {
    char errName[] = "/tmp/etts-driver-err-XXXXXX";
    const int errFd = mkstemp(errName);
    if (errFd < 0) return -1;
    unlink(errName);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(ETTS_DRIVER));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (asChild) asChild();
        const int out = open("/dev/null", O_WRONLY);
        dup2(out, 1);
        dup2(errFd, 2);
        execv(ETTS_DRIVER, argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    const bool waited = pid > 0 && wait4(pid, &status, 0, &ru) == pid;
    err.clear();
    char buf[4096];
    for (ssize_t n; (n = pread(errFd, buf, sizeof buf, static_cast<off_t>(err.size()))) > 0;)
        err.append(buf, static_cast<size_t>(n));
    close(errFd);
    if (peakKiB) *peakKiB = waited ? ru.ru_maxrss : -1;
    return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace test_support

#endif
