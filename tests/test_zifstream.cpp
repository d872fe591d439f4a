/*
 * Checks that gzip files read through zifstream give back the bytes that were compressed,
 * whichever way the stream is read. Tests make data from fixed seeds or short literals, compress
 * it, write it under tmpDir and compare what comes out. Many sizes sit on or near multiples of
 * WINDOW, where one decoded run ends and the next begins. Damaged or refused files are judged by
 * the text still delivered and by the stream's own account of the problem.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fifo_support.h"
#include "test_support.h"
#include "zifstream.h"

namespace {

using test_support::gzipBytes;
using test_support::writeFile;

// DEFLATE's largest back-reference distance, 32 KiB.
const size_t WINDOW = 32768;

std::string tmpDir() {
    std::string dir = std::string(ETTS_TEST_TMP) + "/zifstream";
    std::filesystem::create_directories(dir);
    return dir;
}

// The fixed seed gives the same text on each run. The loop overshoots, so resize cuts the last
// word to hit the exact size.
std::string textOfSize(size_t size) {
    std::mt19937 rng(7);
    // The second ü is octal because a hex escape would swallow the following d as another digit.
    // The number of words must match the modulus 8 below.
    const char* words[] = {"kala", "maja", "t\xf5ke", ("s\xfc\374di"), "\xe4ra", "\xa8okk", "\xb8\xfcrii", "vana"};
    std::string text;
    while (text.size() < size) {
        text += words[rng() % 8];
        text += (rng() % 5 == 0) ? '\n' : '\t';
    }
    text.resize(size);
    return text;
}

// Random bytes, hardly compressible, with 0xFF planted at the start of every window.
std::string bytesOfSize(size_t size) {
    std::mt19937 rng(11);
    std::string bytes(size, 0);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(rng() & 0xFF);
    // As a signed char 0xFF is -1, the usual value of eof, so a reader that skips the unsigned
    // conversion would stop here.
    for (size_t i = 0; i < size; i += WINDOW) bytes[i] = '\xff';
    return bytes;
}

// The iterators take bytes straight from the stream buffer, so whitespace is kept; a file that did
// not open gives an empty string.
std::string readAll(const std::string& path) {
    zifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// c stays an int so that byte 0xFF (255) differs from eof; the extra get() checks that the end is
// reported again.
std::string readByGet(const std::string& path) {
    zifstream in(path);
    std::string got;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) got += static_cast<char>(c);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    return got;
}

std::vector<std::string> readLines(const std::string& path) {
    zifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// binary picks bytesOfSize over textOfSize, and level 0 means stored blocks. The last two flags
// describe the compressed file, and the test asserts them when they are set.
struct RoundTrip {
    const char* name;
    size_t size;
    bool binary;
    int level;
    bool emptyFinalBlock;
    bool compressedOverWindow;  // the compressed file itself exceeds 32 KiB
};

const RoundTrip roundTrips[] = {
    {"short_text", 100, false, 9, false, false},
    {"one_window", WINDOW, false, 9, false, false},
    {"two_windows_empty_final", 2 * WINDOW, false, 6, true, false},
    {"three_windows", 3 * WINDOW, false, 9, false, false},
    {"long_text_fast", 200001, false, 1, false, true},
    {"stored_one_window", WINDOW, true, 0, false, true},
    {"stored_three_windows_empty_final", 3 * WINDOW, true, 0, true, true},
    {"random_bytes", 100000, true, 9, false, true},
    {"random_bytes_window_minus_one", 2 * WINDOW - 1, true, 9, false, true},
};

}  // namespace

TEST(Zifstream, ReadsBackWhatWasCompressed) {
    for (const RoundTrip& c : roundTrips) {
        SCOPED_TRACE(c.name);
        const std::string data = c.binary ? bytesOfSize(c.size) : textOfSize(c.size);
        const std::string gz = gzipBytes(data, c.level, c.emptyFinalBlock);
        // Without this the case might not exercise compressed input longer than one window.
        if (c.compressedOverWindow) {
            ASSERT_GT(gz.size(), WINDOW);
        }
        if (c.emptyFinalBlock) {  // the empty final block just before the trailer
            // The trailer is 8 bytes. An empty stored block takes 5, so it starts 13 from the end;
            // an empty fixed-Huffman block takes 2, so it starts 10 from the end.
            if (c.level == 0)
                ASSERT_EQ(gz.substr(gz.size() - 13, 5), std::string("\x01\x00\x00\xff\xff", 5));
            else
                ASSERT_EQ(gz.substr(gz.size() - 10, 2), std::string("\x03\x00", 2));
        }
        const std::string path = tmpDir() + "/" + c.name + ".gz";
        writeFile(path, gz);

        const std::string viaIterator = readAll(path);
        EXPECT_EQ(viaIterator.size(), data.size());
        EXPECT_TRUE(viaIterator == data);
        const std::string viaGet = readByGet(path);
        EXPECT_EQ(viaGet.size(), data.size());
        EXPECT_TRUE(viaGet == data);
    }
}

TEST(Zifstream, ByteFFAtRunStartIsAByte) {
    const std::string data = bytesOfSize(3 * WINDOW + 5);
    const std::string path = tmpDir() + "/ff.gz";
    writeFile(path, gzipBytes(data, 9, false));
    zifstream in(path);
    for (size_t run = 0; run * WINDOW < data.size(); ++run) {
        // get() has already taken the first byte of the previous run, so WINDOW - 1 more lead to
        // the next start: 1 + 32767 = 32768. The last start, 98304, has 5 bytes left.
        std::string skip(run == 0 ? 0 : WINDOW - 1, 0);
        if (run > 0) {
            in.read(&skip[0], static_cast<std::streamsize>(skip.size()));
            ASSERT_TRUE(in.good());
        }
        EXPECT_EQ(in.peek(), 0xFF) << "run " << run;
        EXPECT_EQ(in.get(), 0xFF) << "run " << run;
    }
}

// LF ends a line and is dropped, CR stays, an empty line counts, and the unterminated tail is
// still a line.
TEST(Zifstream, LinesComeBackWithLastLineWithoutLF) {
    const std::string text = "kala\tS\ta\n\n\xf5un\tS\tb\r\nl\xf5pp";
    const std::string path = tmpDir() + "/lines.gz";
    writeFile(path, gzipBytes(text, 9, false));
    const std::vector<std::string> expected = {"kala\tS\ta", "", "\xf5un\tS\tb\r", "l\xf5pp"};
    EXPECT_EQ(readLines(path), expected);
}

TEST(Zifstream, EmptyFinalBlockOnlyYieldsNothing) {
    const std::string gz = gzipBytes("", 9, false);
    ASSERT_EQ(gz.size(), 20u);  // header, one empty final block, trailer
    const std::string path = tmpDir() + "/empty.gz";
    writeFile(path, gz);
    EXPECT_TRUE(readLines(path).empty());
    EXPECT_EQ(readByGet(path), "");
}

TEST(Zifstream, MissingOrShortFilesYieldNothing) {
    const std::string dir = tmpDir();
    writeFile(dir + "/short.gz", std::string("\x1f\x8b\x08\x00\x00", 5));
    // One byte less than gzip's fixed 10-byte header.
    writeFile(dir + "/nine.gz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00", 9));
    writeFile(dir + "/zero.gz", "");
    const std::string paths[] = {dir + "/no-such-file.gz", dir + "/short.gz", dir + "/nine.gz", dir + "/zero.gz",
                                 dir};  // a directory is refused
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(readLines(p).empty());
        EXPECT_EQ(readAll(p), "");
    }
    zifstream missing(dir + "/no-such-file.gz");
    EXPECT_TRUE(missing.bad());
    EXPECT_FALSE(missing.isOpen());
}

TEST(Zifstream, TruncatedFileDeliversOnlyWholeWindowsAndSaysSo) {
    const std::string data = textOfSize(300000);
    const std::string gz = gzipBytes(data, 0, false);  // stored: the cut lands deep in the text
    const std::string path = tmpDir() + "/truncated.gz";
    // Half the file holds about 150000 bytes of text, so at most four whole windows (131072 bytes)
    // come before the cut; the started fifth is withheld.
    writeFile(path, gz.substr(0, gz.size() / 2));
    const std::string got = readAll(path);
    EXPECT_LT(got.size(), data.size());
    EXPECT_GT(got.size(), 0u);
    EXPECT_EQ(got.size() % WINDOW, 0u);
    EXPECT_TRUE(data.compare(0, got.size(), got) == 0);
    zifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
    }
    EXPECT_STREQ(in.problem(), "is cut short");
}

TEST(Zifstream, InvalidDeflateDataEndsTheText) {
    const std::string dir = tmpDir();
    // Block type 3 does not exist.
    writeFile(dir + "/badblock.gz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + "\x07\xff\xff\xff");
    // 0x07 sets the final-block bit and both type bits, giving type 3 right after the 10-byte
    // header, so no text precedes the error.
    EXPECT_EQ(readAll(dir + "/badblock.gz"), "");
    zifstream in(dir + "/badblock.gz");
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    EXPECT_STREQ(in.problem(), "holds corrupt compressed data");
    EXPECT_FALSE(in.finished());
}

// Header fields and members as gzip, zcat and other tools write them.
TEST(Zifstream, HeaderFieldsAndMembersReadWhole) {
    const std::string text = textOfSize(3 * WINDOW + 77);
    test_support::GzipHeader named;
    named.name = "stems.txt";
    test_support::GzipHeader all;
    // One subfield: id "ab", little-endian length 2, data "xy". The explicit 6 keeps the NUL
    // inside the string.
    all.extra = std::string("ab\x02\0xy", 6);
    all.name = "format.txt";
    all.comment = "dictionary";
    all.headerCrc = true;
    struct Case {
        const char* name;
        std::string gz;
    };
    // Members placed one after another must decode to their joined text, and zero bytes after the
    // last add nothing. member_per_window ends members at 32768 and 65536, exactly on window
    // edges.
    const Case cases[] = {
        {"plain", gzipBytes(text)},
        {"name", test_support::gzipWithHeader(text, named)},
        {"all_fields", test_support::gzipWithHeader(text, all)},
        {"two_members", gzipBytes(text.substr(0, 1000)) + test_support::gzipWithHeader(text.substr(1000), all)},
        {"empty_members_around", gzipBytes("") + gzipBytes(text, 1) + gzipBytes("")},
        {"zero_padding_over_a_window", gzipBytes(text) + std::string(WINDOW + 3, '\0')},
        {"member_per_window", gzipBytes(text.substr(0, WINDOW)) + gzipBytes(text.substr(WINDOW, WINDOW)) +
                                  gzipBytes(text.substr(2 * WINDOW))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tmpDir() + "/variant_" + c.name + ".gz";
        writeFile(path, c.gz);
        EXPECT_TRUE(readAll(path) == text);
        EXPECT_EQ(readByGet(path).size(), text.size());
        zifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
        }
        EXPECT_EQ(in.problem(), nullptr);
        EXPECT_TRUE(in.finished());
    }
}

// The text before a bad trailer is delivered; the problem says it is not to be trusted.
TEST(Zifstream, TrailerMismatchIsAProblemAfterTheText) {
    const std::string text = textOfSize(5000);
    std::string gz = gzipBytes(text);
    // The last four bytes hold the text length, low byte first. For 5000 the top byte is 0 and
    // becomes 0x10, while the checksum stays right, so the length check is the one that fails.
    gz[gz.size() - 1] = static_cast<char>(gz[gz.size() - 1] ^ 0x10);
    const std::string path = tmpDir() + "/badlength.gz";
    writeFile(path, gz);
    zifstream in(path);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(got == text);
    EXPECT_STREQ(in.problem(), "fails its length check");
    EXPECT_FALSE(in.finished());

    zifstream missing(tmpDir() + "/no-such-file.gz");
    EXPECT_STREQ(missing.problem(), "does not exist");
}

// Opening a FIFO for reading normally blocks until a writer comes, so the stream is built under a
// time limit.
TEST(Zifstream, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    const std::string dir = tmpDir();
    const std::string fifo = dir + "/fifo.gz";
    ASSERT_TRUE(fifo_support::makeFifo(fifo));
    std::filesystem::create_directories(dir + "/directory.gz");
    // A FIFO nobody writes to, a directory, and a device that never ends.
    for (const std::string& path : {fifo, dir + "/directory.gz", std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        // These start as the opposite of what is expected, so a body that never ran would fail.
        // problem is read after the stream is gone, so its text must outlive the stream.
        const char* problem = nullptr;
        bool bad = false, open = true;
        EXPECT_TRUE(fifo_support::returnsWithin(
            [&] {
                zifstream in(path);
                problem = in.problem();
                bad = in.bad();
                open = in.isOpen();
            },
            {fifo}));
        EXPECT_STREQ(problem, "is not a regular file");
        EXPECT_TRUE(bad);
        EXPECT_FALSE(open);
    }
}
