// Dictionary files as they come from outside: damaged ones, each reported
// in one line and leaving the analyser empty, and the gzip forms other
// tools write, which must load exactly like the plain ones.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "LispAna.h"
#include "fifo_support.h"
#include "test_support.h"
#include "zifstream.h"

namespace {

using test_support::gzipBytes;
using test_support::GzipHeader;
using test_support::gzipWithHeader;
using test_support::writeFile;

const std::string STEMS =
    "kala\tS\ta\tK\tp\ts\nmaja\tS\tb\tM\nuks\tA\ta\nkala\tV\ta\tK2\tp2\ts2\npuu\tS\ta\t1\t\t1,4\n";
const std::string FORMS = "\t0\tab\t\nle\t0\tab\tA\nd\tS\ta\t-ja\nst\t0\tb\tW\n";
const char* const WORDS[] = {"kala", "kalale",   "maja",    "majad",   "uks",     "ukst",        "puu",
                             "puud", "kalamaja", "majauks", "kalapuu", "puumaja", "kalamajauks", "xyz"};

// One directory per process, since CTest runs the tests of this file side
// by side; removed when the process ends.
struct ProcessDir {
    const std::string path = std::string(ETTS_TEST_TMP) + "/dictfiles/" + std::to_string(getpid());
    ~ProcessDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::string dirFor(const std::string& name) {
    static const ProcessDir base;
    const std::string dir = base.path + "/" + name;
    std::filesystem::create_directories(dir);
    return dir;
}

std::string goodDir() {
    static const std::string dir = [] {
        const std::string d = dirFor("good");
        writeFile(d + "/stems.gzxt", gzipBytes(STEMS));
        writeFile(d + "/format.gzxt", gzipBytes(FORMS));
        return d;
    }();
    return dir;
}

// Every word's analysis and split, one line each: what the analyser gives the rest of the system.
std::string results(LispAna& ana) {
    std::string out;
    for (const char* w : WORDS) {
        const std::string word(w);
        const stemData s = ana.analysis(word.data(), word.size());
        out += word + " " + std::to_string(s.pos) + "," + std::to_string(s.type) + "," + s.q3 + "," + s.palatalized +
               "," + s.stress + " :";
        dequeStemDataPair parts;
        if (ana.CWanalysisR(parts, word.data(), word.size()))
            for (const stemDataPair& p : parts) out += " " + p.first + "/" + p.second.q3;
        out += "\n";
    }
    return out;
}

const std::string& goodResults() {
    static const std::string r = [] {
        LispAna ana;
        EXPECT_TRUE(ana.load(goodDir()));
        return results(ana);
    }();
    return r;
}

std::string flipped(std::string s, size_t at) {
    s[at] = static_cast<char>(s[at] ^ 0x01);
    return s;
}

// The gzip file of text with one bit flipped in the trailer, fromEnd bytes before the end.
std::string trailerFlipped(const std::string& text, size_t fromEnd) {
    const std::string gz = gzipBytes(text);
    return flipped(gz, gz.size() - fromEnd);
}

// ------------------------------------------------------------------ damage

struct Damage {
    const char* name;
    bool inFormatives;                        // which of the two files is damaged
    std::string (*make)(const std::string&);  // the file's bytes from its text; null: no file at all
    const char* problem;                      // as the message names it
};

const Damage damages[] = {
    {"missing", false, nullptr, "does not exist"},
    {"missing_formatives", true, nullptr, "does not exist"},
    {"empty_file", false, [](const std::string&) { return std::string(); }, "is empty"},
    {"not_gzip", false, [](const std::string& t) { return t; }, "is not a gzip file"},
    {"one_byte", false, [](const std::string&) { return std::string("\x1f"); }, "is not a gzip file"},
    {"header_cut", false, [](const std::string& t) { return gzipBytes(t).substr(0, 6); },
     "is cut short in its gzip header"},
    {"name_cut", false,
     [](const std::string& t) {
         GzipHeader h;
         h.name = "stems.txt";
         return gzipWithHeader(t, h).substr(0, 14);
     },
     "is cut short in its gzip header"},
    {"data_cut", false,
     [](const std::string& t) {
         const std::string gz = gzipBytes(t, 0);
         return gz.substr(0, gz.size() / 2);
     },
     "is cut short"},
    {"data_cut_formatives", true,
     [](const std::string& t) {
         const std::string gz = gzipBytes(t, 0);
         return gz.substr(0, gz.size() / 2);
     },
     "is cut short"},
    {"trailer_cut", false,
     [](const std::string& t) {
         const std::string gz = gzipBytes(t);
         return gz.substr(0, gz.size() - 3);
     },
     "is cut short before its gzip trailer"},
    {"crc_wrong", false, [](const std::string& t) { return trailerFlipped(t, 8); }, "fails its CRC-32 check"},
    {"data_byte_flipped", false,
     // Stored blocks hold the text as it is: the flip passes the inflater
     // and only the CRC-32 can see it.
     [](const std::string& t) { return flipped(gzipBytes(t, 0), 20); }, "fails its CRC-32 check"},
    {"crc_wrong_formatives", true, [](const std::string& t) { return trailerFlipped(t, 5); }, "fails its CRC-32 check"},
    {"length_wrong", false, [](const std::string& t) { return trailerFlipped(t, 4); }, "fails its length check"},
    {"bad_block_type", false,
     [](const std::string&) { return std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x07\xff\xff\xff", 14); },
     "holds corrupt compressed data"},
    {"method_not_deflate", false, [](const std::string& t) { return flipped(gzipBytes(t), 2); },
     "uses a compression method other than DEFLATE"},
    {"reserved_flag", false,
     [](const std::string& t) {
         std::string gz = gzipBytes(t);
         gz[3] = '\x20';
         return gz;
     },
     "has unknown gzip header flags"},
    {"header_crc_wrong", false,
     [](const std::string& t) {
         GzipHeader h;
         h.name = "stems.txt";
         h.headerCrc = true;
         return flipped(gzipWithHeader(t, h), 20);
     },
     "fails its gzip header check"},
    {"trailing_garbage", false, [](const std::string& t) { return gzipBytes(t) + "garbage"; },
     "has trailing bytes that are not gzip data"},
    {"garbage_after_zeros", false, [](const std::string& t) { return gzipBytes(t) + std::string(3, '\0') + "x"; },
     "has trailing bytes that are not gzip data"},
    {"second_member_cut", false,
     [](const std::string& t) {
         const std::string gz = gzipBytes(t);
         return gz + gz.substr(0, gz.size() / 2);
     },
     "is cut short"},
    {"no_lines", false, [](const std::string&) { return gzipBytes(""); }, "holds no lines"},
    {"no_lines_formatives", true, [](const std::string&) { return gzipBytes(""); }, "holds no lines"},
};

TEST(DictFiles, DamagedFileIsNamedInOneLineAndLeavesTheAnalyserEmpty) {
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        const std::string dir = dirFor(std::string("damaged_") + d.name);
        const std::string stemsPath = dir + "/stems.gzxt";
        const std::string formsPath = dir + "/format.gzxt";
        writeFile(stemsPath, gzipBytes(STEMS));
        writeFile(formsPath, gzipBytes(FORMS));
        const std::string& bad = d.inFormatives ? formsPath : stemsPath;
        std::filesystem::remove(bad);
        if (d.make) writeFile(bad, d.make(d.inFormatives ? FORMS : STEMS));

        // An analyser that had a good dictionary loaded keeps nothing of it.
        LispAna ana;
        ASSERT_TRUE(ana.load(goodDir()));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ana.load(dir));
        EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()),
                  "Error: dictionary " + bad + " " + d.problem + "; the analyser is left empty\n");
        EXPECT_EQ(ana.stemCount(), 0u);
        EXPECT_EQ(ana.formativeCount(), 0u);
        EXPECT_EQ(ana.analysis("kala", 4).pos, 'x');

        // The next load with good files works as if nothing had happened.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ana.load(goodDir()));
        EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()), "");
        EXPECT_EQ(results(ana), goodResults());
    }
}

// What may stand in place of a dictionary file and is no file to read.
struct NotAFile {
    const char* what;
    bool (*make)(const std::string& path);
};

const NotAFile NOT_FILES[] = {
    {"directory", [](const std::string& p) { return std::filesystem::create_directories(p); }},
    // Opened plainly, a FIFO without a writer waits for one forever.
    {"fifo", fifo_support::makeFifo},
};

TEST(DictFiles, WhatIsNotARegularFileIsRefusedAtOnce) {
    for (const NotAFile& kind : NOT_FILES) {
        for (const char* file : {"stems.gzxt", "format.gzxt"}) {
            SCOPED_TRACE(std::string(kind.what) + " as " + file);
            const std::string dir = dirFor(std::string("not-a-file-") + kind.what + "-" + file);
            writeFile(dir + "/stems.gzxt", gzipBytes(STEMS));
            writeFile(dir + "/format.gzxt", gzipBytes(FORMS));
            const std::string path = dir + "/" + file;
            std::filesystem::remove(path);
            ASSERT_TRUE(kind.make(path));
            LispAna ana;
            bool loaded = true;
            testing::internal::CaptureStderr();
            EXPECT_TRUE(fifo_support::returnsWithin([&] { loaded = ana.load(dir); }, {path}));
            const std::string err = test_support::logged(testing::internal::GetCapturedStderr());
            EXPECT_FALSE(loaded);
            EXPECT_EQ(err, "Error: dictionary " + path + " is not a regular file; the analyser is left empty\n");
            EXPECT_EQ(ana.stemCount() + ana.formativeCount(), 0u);
        }
    }
}

TEST(DictFiles, BothDamagedFilesAreNamed) {
    const std::string dir = dirFor("both");
    writeFile(dir + "/stems.gzxt", STEMS);
    writeFile(dir + "/format.gzxt", "");
    LispAna ana;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ana.load(dir));
    EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()),
              "Error: dictionary " + dir + "/stems.gzxt is not a gzip file; the analyser is left empty\n" +
                  "Error: dictionary " + dir + "/format.gzxt is empty; the analyser is left empty\n");
}

TEST(DictFiles, DamagedBytesInMemoryAreNamedToo) {
    LispAna ana;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ana.loadBytes(gzipBytes(STEMS), gzipBytes(FORMS).substr(0, 12)));
    EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()),
              "Error: dictionary formatives is cut short; the analyser is left empty\n");
    EXPECT_EQ(ana.stemCount(), 0u);
    EXPECT_TRUE(ana.loadBytes(gzipBytes(STEMS), gzipBytes(FORMS)));
    EXPECT_EQ(results(ana), goodResults());
}

// ------------------------------------------------------------------ forms that load like gzip -n

struct Form {
    const char* name;
    GzipHeader header;                        // the header fields of one member
    std::string (*make)(const std::string&);  // other forms; null: one member with header
};

// Cuts text into three members, the middle one empty, as a tool appending to a file would.
std::string members(const std::string& t) {
    const size_t half = t.size() / 2;
    return gzipBytes(t.substr(0, half)) + gzipBytes("") + gzipBytes(t.substr(half), 1);
}

std::string crlf(const std::string& t) {
    std::string out;
    for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

const Form forms[] = {
    {"name", GzipHeader{"", "stems.txt", "", false}, nullptr},
    {"extra", GzipHeader{std::string("AB\x04\0tsxt", 8), "", "", false}, nullptr},
    {"long_extra", GzipHeader{std::string(40000, 'e'), "", "", false}, nullptr},
    {"comment", GzipHeader{"", "", "made by hand", false}, nullptr},
    {"header_crc", GzipHeader{"", "", "", true}, nullptr},
    {"all_fields", GzipHeader{std::string("xx\x02\0ab", 6), "s.txt", "a comment", true}, nullptr},
    {"long_name", GzipHeader{"", std::string(70000, 'n'), "", false}, nullptr},
    {"stored", GzipHeader(), [](const std::string& t) { return gzipBytes(t, 0); }},
    {"empty_final_block", GzipHeader(), [](const std::string& t) { return gzipBytes(t, 9, true); }},
    {"members", GzipHeader(), members},
    {"member_per_line", GzipHeader(),
     [](const std::string& t) {
         std::string gz;
         for (size_t at = 0; at < t.size();) {
             const size_t lf = t.find('\n', at);
             gz += gzipBytes(t.substr(at, lf + 1 - at));
             at = lf + 1;
         }
         return gz;
     }},
    {"zero_padding", GzipHeader(), [](const std::string& t) { return gzipBytes(t) + std::string(40000, '\0'); }},
    {"crlf", GzipHeader(), [](const std::string& t) { return gzipBytes(crlf(t)); }},
};

TEST(DictFiles, HeaderFieldsMembersAndCrlfLoadLikePlainFiles) {
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        const std::string dir = dirFor(std::string("form_") + f.name);
        writeFile(dir + "/stems.gzxt", f.make ? f.make(STEMS) : gzipWithHeader(STEMS, f.header));
        writeFile(dir + "/format.gzxt", f.make ? f.make(FORMS) : gzipWithHeader(FORMS, f.header));
        LispAna ana;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ana.load(dir));
        EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()), "");
        EXPECT_EQ(ana.stemCount(), 5u);
        EXPECT_EQ(ana.formativeCount(), 4u);
        EXPECT_EQ(results(ana), goodResults());
    }
}

TEST(DictFiles, FilesOfThePlainGzipToolLoadLikeGzipN) {
    if (std::system("gzip --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no gzip program";
    const std::string dir = dirFor("gzip_tool");
    writeFile(dir + "/stems.txt", STEMS);
    writeFile(dir + "/format.txt", FORMS);
    // Plain gzip stores the file name and time in the header.
    const std::string cmd = "cd '" + dir + "' && gzip -c stems.txt > stems.gzxt && gzip -c format.txt > format.gzxt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    LispAna ana;
    EXPECT_TRUE(ana.load(dir));
    EXPECT_EQ(results(ana), goodResults());
}

// ------------------------------------------------------------------ odd content

TEST(DictFiles, AMegabyteLineLoadsAndAnalyses) {
    const std::string huge(1 << 20, 'k');
    const std::string dir = dirFor("huge_line");
    writeFile(dir + "/stems.gzxt", gzipBytes(STEMS + huge + "\tS\ta\tH\n" + "s" + huge + "\n" + STEMS));
    writeFile(dir + "/format.gzxt", gzipBytes(FORMS + huge + "\t0\ta\t\n"));
    LispAna ana;
    ASSERT_TRUE(ana.load(dir));
    EXPECT_EQ(ana.stemCount(), 12u);
    EXPECT_EQ(ana.analysis(huge.data(), huge.size()).q3, "H");
    // A key-only line keeps its key whole in every field.
    const std::string skey = "s" + huge;
    EXPECT_EQ(ana.analysis(skey.data(), skey.size()).pos, 'x');
    EXPECT_EQ(results(ana), goodResults());
}

TEST(DictFiles, BinaryGarbageLinesLoadWithoutHarm) {
    std::mt19937 rng(5);
    std::string garbage;
    for (int line = 0; line < 2000; ++line) {
        // Keys of eight bytes at least, so that no garbage entry can fit a real word.
        const size_t len = 8 + rng() % 200;
        for (size_t i = 0; i < len; ++i) {
            char c = static_cast<char>(rng() & 0xFF);
            if (c == '\n' || (i < 8 && c == '\t')) c = '#';
            garbage += c;
        }
        garbage += '\n';
    }
    const std::string dir = dirFor("garbage");
    writeFile(dir + "/stems.gzxt", gzipBytes(garbage + STEMS + garbage));
    writeFile(dir + "/format.gzxt", gzipBytes(garbage + FORMS + garbage));
    LispAna ana;
    ASSERT_TRUE(ana.load(dir));
    EXPECT_EQ(ana.stemCount(), 4005u);
    EXPECT_EQ(results(ana), goodResults());
    // Garbage words go through the analysis without harm.
    for (size_t at = 0; at + 64 < garbage.size(); at += 61) {
        dequeStemDataPair parts;
        ana.CWanalysisR(parts, garbage.data() + at, 64);
    }
}

// ------------------------------------------------------------------ memory

// The bytes the loader reads from gzip data: its decompressed text.
size_t textSize(const std::string& gz) {
    std::stringbuf source(gz, std::ios::in);
    zistreambuf text(&source);
    std::vector<char> chunk(65536);
    size_t n = 0;
    for (std::streamsize got; (got = text.sgetn(chunk.data(), static_cast<std::streamsize>(chunk.size()))) > 0;)
        n += static_cast<size_t>(got);
    return n;
}

// The driver's peak resident memory in KiB, speaking a word with the given dictionary files and the demo voice;
// what it says on standard error goes to err.
// The driver's peak resident memory in KiB, -1 when it did not exit with
// status (0: spoken, 1: the data was refused).
long driverPeakKiB(const std::string& stemsGz, const std::string& formsGz, std::string& err, int status) {
    const std::string dir = dirFor("driver");
    writeFile(dir + "/stems.gzxt", stemsGz);
    writeFile(dir + "/format.gzxt", formsGz);
    std::error_code ec;
    std::filesystem::remove(dir + "/vork.htsvoice", ec);
    std::filesystem::create_symlink(std::string(ETTS_DEMO_DATA) + "/vork.htsvoice", dir + "/vork.htsvoice");
    long peak = -1;
    const int exited = test_support::runDriver({"--data", dir, "--raw", "/dev/null", "Tere."}, err, &peak);
    return exited == status ? peak : -1;
}

struct Blowup {
    std::string name;
    std::string gz;  // the stem file; the formatives are the good ones
};

std::vector<Blowup> blowups() {
    // Tiny files that inflate to little, but once cost their first line's
    // size again for every empty line after it.
    std::vector<Blowup> b = {
        {"long_line_150000_empty_lines", gzipBytes(std::string(20000, 'k') + std::string(150001, '\n'))},
        {"long_line_30000_empty_lines", gzipBytes(std::string(20000, 'k') + std::string(30001, '\n'))},
        {"long_fields_then_crlf_empty_lines",
         gzipBytes("kala\tS\ta\t" + std::string(5000, 'q') + "\t" + std::string(5000, 'p') + "\n" +
                   [] {
                       std::string t;
                       for (int i = 0; i < 50000; ++i) t += "\r\n";
                       return t;
                   }())},
        // More lines than their text can pay for.
        {"two_million_one_byte_lines", gzipBytes([] {
             std::string t;
             for (int i = 0; i < 2000000; ++i) t += "a\n";
             return t;
         }())},
        {"damaged_after_the_blowup",
         [] {
             std::string gz = gzipBytes(std::string(20000, 'k') + std::string(150001, '\n'));
             gz[gz.size() - 8] ^= 1;
             return gz;
         }()},
    };
    // What the fuzzer found, as the fuzz target reads it: its bytes, and its bytes as text.
    const std::string found = std::string(ETTS_SOURCE_DIR) + "/fuzz/regressions/dictionary";
    for (const auto& e : std::filesystem::directory_iterator(found)) {
        const std::string name = e.path().filename().string();
        if (name[0] == '.') continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        b.push_back({"found_" + name, bytes});
        b.push_back({"found_" + name + "_as_text", gzipBytes(bytes, 1)});
    }
    return b;
}

bool isOneRefusal(const std::string& err) {
    const std::string tail = "; the analyser is left empty\n";
    return err.compare(0, 18, "Error: dictionary ") == 0 && err.size() > tail.size() &&
           err.compare(err.size() - tail.size(), tail.size(), tail) == 0 && err.find('\n') == err.size() - 1;
}

TEST(DictFiles, ADamagedOrHostileFileTakesAtMostTwiceItsTextOrIsRefused) {
    const std::string forms = gzipBytes(FORMS);
    for (const Blowup& b : blowups()) {
        SCOPED_TRACE(b.name);
        LispAna ana;
        testing::internal::CaptureStderr();
        const bool loaded = ana.loadBytes(b.gz, forms);
        const std::string err = testing::internal::GetCapturedStderr();
        if (loaded) {
            EXPECT_EQ(err, "");
            // Each table may keep a slice of its reading beyond its budget.
            EXPECT_LE(ana.memoryBytes(), 2 * (textSize(b.gz) + FORMS.size()) + 2 * (DictTable::BUDGET_SLACK + 65536));
        } else {
            EXPECT_TRUE(isOneRefusal(test_support::logged(err))) << err;
            EXPECT_EQ(ana.memoryBytes(), 0u);
        }
        if (ADDRESS_SANITIZER) continue;  // its shadow and quarantine are no part of the driver
        std::string driverErr;
        const long peak = driverPeakKiB(b.gz, forms, driverErr, loaded ? 0 : 1);
        EXPECT_GT(peak, 0) << driverErr;
        EXPECT_LT(peak, 64 * 1024) << driverErr;
        if (!loaded) {
            EXPECT_NE(driverErr.find("the analyser is left empty\n"), std::string::npos) << driverErr;
        }
    }
}

// Lines that cost about their own size in the table, so that only the
// bound on the text can stop a bomb made of them.
std::string repeatedLines(size_t bytes) {
    const std::string line = "kala\tS\ta\n";
    std::string t;
    t.reserve(bytes + line.size());
    while (t.size() < bytes) t += line;
    return t;
}

struct Bomb {
    const char* name;
    std::string (*make)();
};

const Bomb BOMBS[] = {
    // Its trailer announces more than a dictionary may hold: refused before a byte is read.
    {"one member of 72 MiB", [] { return gzipBytes(repeatedLines(72u << 20), 1); }},
    // Each trailer announces 1 MiB; only the text read can tell.
    {"1024 members of 1 MiB",
     [] {
         const std::string member = gzipBytes(repeatedLines(1u << 20));
         std::string gz;
         for (int i = 0; i < 1024; ++i) gz += member;
         return gz;
     }},
};

TEST(DictFiles, AGzipBombIsRefusedWithinABoundedPeak) {
    const std::string forms = gzipBytes(FORMS);
    for (const Bomb& bomb : BOMBS) {
        SCOPED_TRACE(bomb.name);
        const std::string gz = bomb.make();
        LispAna ana;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ana.loadBytes(gz, forms));
        EXPECT_EQ(test_support::logged(testing::internal::GetCapturedStderr()),
                  "Error: dictionary stems holds more than 64 MiB of text; the analyser is left empty\n");
        EXPECT_EQ(ana.memoryBytes(), 0u);
        if (ADDRESS_SANITIZER) continue;  // its shadow and quarantine are no part of the driver
        std::string err;
        const long peak = driverPeakKiB(gz, forms, err, 1);
        EXPECT_GT(peak, 0) << err;
        EXPECT_LT(peak, 400 * 1024) << err;
        EXPECT_NE(err.find("stems.gzxt holds more than 64 MiB of text; the analyser is left empty\n"),
                  std::string::npos)
            << err;
    }
}

}  // namespace
