/*
 * Checks the sources a scanner reads its input from: a base with no input, a stream, a text held
 * in memory and a file. They share one protocol: getBuffer gives the place for a block, readBuffer
 * delivers at most one block and returns its byte count, and 0 means the end. The pointer goes in
 * as a variable because the in-memory source points it at its own buffer instead of filling the
 * caller's. The helpers run this loop to the end and glue the blocks together, so tests can check
 * block borders and content separately.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "InBuffer.h"
#include "ibFail.h"
#include "ibStdin.h"
#include "ibString.h"

namespace {

// Reads a source to its end with blocks of at most ruum bytes, placed where
// the scanner would put them (at the start of the working buffer).
std::vector<std::string> readAll(InBuffer& src, int ruum) {
    std::vector<std::string> blocks;
    // The guard turns a source that never reports its end into a failed comparison instead of a
    // hang, so inputs must fit in 100000 blocks.
    for (int guard = 0; guard < 100000; ++guard) {
        char* p = src.getBuffer();
        int n = src.readBuffer(p, ruum);
        if (n == 0) break;
        // Copied by length, so zero bytes survive, and before the next read can reuse the buffer.
        blocks.emplace_back(p, static_cast<size_t>(n));
    }
    return blocks;
}

std::string join(const std::vector<std::string>& blocks) {
    std::string all;
    for (const std::string& b : blocks) all += b;
    return all;
}

std::string tmpPath(const std::string& name) {
    // The result is ignored because the directory may already exist from an earlier test.
    mkdir(ETTS_TEST_TMP, 0777);
    return std::string(ETTS_TEST_TMP) + "/" + name;
}

}  // namespace

TEST(InBufferTest, BaseHasNoInput) {
    InBuffer base;
    char byte = 'q';
    char* p = &byte;
    EXPECT_EQ(base.readBuffer(p, 10), 0);
    EXPECT_EQ(p, &byte);
    EXPECT_EQ(base.getBuffer(), nullptr);
    EXPECT_EQ(base.getBufferSize(), 0);
    EXPECT_EQ(InBuffer::BUFSIZE, 8000);
}

TEST(InBufferTest, HooksWriteTheirLines) {
    InBuffer base;
    testing::internal::CaptureStdout();
    base.pufferFullErrorHook();
    base.parseErrorHook(nullptr, nullptr, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "puffer full error (vist ei saa juhtuda)\n"
              "parse error hook (Sisendis midagi millele pole reeglit)\n");
}

TEST(InBufferTest, HooksWriteWhereTheSourceIsTold) {
    ibString src;
    std::ostringstream messages;
    src.setMessages(&messages);
    testing::internal::CaptureStdout();
    src.pufferFullErrorHook();
    // A null stream silences the hooks rather than sending them back to standard output: the
    // second message appears in neither place.
    src.setMessages(nullptr);
    src.parseErrorHook(nullptr, nullptr, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(messages.str(), "puffer full error (vist ei saa juhtuda)\n");
}

TEST(IbStdinTest, LineOfAnyLengthComesInBlocksOfTheBuffer) {
    // No more than one block is held at a time, whatever the line's length.
    std::istringstream in(std::string(100000, 'a') + "\nb\n");
    ibStdin src(in, 64);
    const std::vector<std::string> blocks = readAll(src, 64);
    // 100000 is 1562 * 64 + 32: 1562 full blocks, one of 32 letters plus the break, and one for
    // the second line, 1564 in all.
    ASSERT_EQ(blocks.size(), 100000 / 64 + 2);
    EXPECT_EQ(blocks[0], std::string(64, 'a'));
    EXPECT_EQ(blocks[blocks.size() - 2], std::string(100000 % 64, 'a') + "\n");
    EXPECT_EQ(blocks.back(), "b\n");
}

TEST(IbStringTest, TextIsOneBlockThenEndThenAgain) {
    ibString src;
    src.setTextAND("Tere");
    // The size counts the terminating zero, the length returned by readBuffer does not.
    ASSERT_EQ(src.getBufferSize(), 5);
    char other = 0;
    char* p = &other;
    EXPECT_EQ(src.readBuffer(p, 1), 4);  // ruum is not consulted
    EXPECT_EQ(p, src.getBuffer());
    EXPECT_EQ(std::string(p, 4), "Tere");
    p = &other;
    // The end is reported only once and the read after it hands the text out again, so a caller
    // must stop at the first 0.
    EXPECT_EQ(src.readBuffer(p, 100), 0);
    EXPECT_EQ(p, &other);
    EXPECT_EQ(src.readBuffer(p, 100), 4);
    EXPECT_EQ(p, src.getBuffer());
}

TEST(IbStringTest, EmptyAndMissingText) {
    ibString none;
    EXPECT_EQ(none.getBufferSize(), 0);
    EXPECT_EQ(none.getBuffer(), nullptr);
    char* p = nullptr;
    EXPECT_EQ(none.readBuffer(p, 10), 0);
    EXPECT_EQ(none.readBuffer(p, 10), 0);

    ibString empty;
    empty.setTextAND("");
    EXPECT_EQ(empty.getBufferSize(), 1);
    p = empty.getBuffer();
    EXPECT_EQ(empty.readBuffer(p, 1), 0);
}

TEST(IbStringTest, SetTextCopiesUpToFirstZeroAndReplaces) {
    ibString src;
    src.setTextAND("vana tekst");
    char* p = nullptr;
    ASSERT_EQ(src.readBuffer(p, 100), 10);
    // The explicit length keeps the zero inside the string: 3 + 1 + 6 = 10 bytes.
    std::string text("uus\0peidus", 10);
    src.setText(text);  // available again after the earlier hand-out
    EXPECT_EQ(src.getBufferSize(), 4);
    ASSERT_EQ(src.readBuffer(p, 100), 3);
    EXPECT_EQ(std::string(p, 3), "uus");
    text[0] = 'X';  // the source holds its own copy
    EXPECT_EQ(std::string(src.getBuffer(), 3), "uus");
}

TEST(IbStdinTest, LinesKeepTheirBreakAndSkipEmptyOnes) {
    struct Case {
        const char* input;
        std::vector<std::string> blocks;
    };
    const std::vector<Case> cases = {
        {"Tere\nmaailm.\n", {"Tere\n", "maailm.\n"}},
        {"Tere\n\n\nmaailm.", {"Tere\n", "maailm."}},  // no break after the last line
        {"\n\n", {}},
        {"", {}},
        {"a\n\nb\n\n", {"a\n", "b\n"}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        ibStdin src(in);
        EXPECT_EQ(src.getBufferSize(), InBuffer::BUFSIZE);
        EXPECT_EQ(readAll(src, src.getBufferSize()), c.blocks) << c.input;
    }
}

TEST(IbStdinTest, LongLineComesWholeAcrossBlocks) {
    const std::string line = "Tere maailm, see on pikk rida.";
    std::istringstream in(line + "\nveel\n");
    ibStdin src(in, 8);
    EXPECT_EQ(src.getBufferSize(), 8);
    const std::vector<std::string> blocks = readAll(src, 8);
    EXPECT_EQ(join(blocks), line + "\nveel\n");
    // The first line is 31 bytes with its break, at least four blocks of 8, and the second line
    // adds one more.
    ASSERT_GE(blocks.size(), 5u);
    for (const std::string& b : blocks) EXPECT_LE(b.size(), 8u);
}

TEST(IbStdinTest, BlockNeverExceedsRuum) {
    std::istringstream in("abcdefghij\n");
    ibStdin src(in);
    // Here the caller owns the buffer, exactly as large as ruum, so the 11 bytes must arrive in
    // place as 3, 3, 3 and 2.
    char buf[3];
    std::string all;
    char* p = buf;
    for (int n; (n = src.readBuffer(p, 3)) > 0;) {
        EXPECT_LE(n, 3);
        all.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(all, "abcdefghij\n");
}

TEST(IbFailTest, MissingFileGivesNoBlock) {
    ibFail src(tmpPath("no-such-file.txt"));
    char* p = src.getBuffer();
    EXPECT_EQ(src.getBufferSize(), InBuffer::BUFSIZE);
    EXPECT_EQ(src.readBuffer(p, 100), 0);
    EXPECT_EQ(src.readBuffer(p, 100), 0);
}

TEST(IbFailTest, FileIsReadInBlocksWithEveryByte) {
    std::string content;
    // Covers each byte value, zero and line breaks included, so none may end or split a block.
    for (int i = 0; i < 10000; ++i) content += static_cast<char>(i % 256);
    const std::string path = tmpPath("ibfail-blocks.bin");
    {
        // The inner scope closes the stream, so the bytes are on disk before the file is read.
        std::ofstream out(path, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    {
        ibFail src(path);
        const std::vector<std::string> blocks = readAll(src, src.getBufferSize());
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].size(), 8000u);
        EXPECT_EQ(blocks[1].size(), 2000u);
        EXPECT_EQ(join(blocks), content);
    }
    {
        ibFail src(path);
        EXPECT_EQ(join(readAll(src, 7)), content);
    }
    {
        // Reopening starts the file again.
        ibFail src(path);
        char* p = src.getBuffer();
        ASSERT_EQ(src.readBuffer(p, 10), 10);
        src.openBufferReader();
        // All 10000 bytes are expected, not the 9990 left after the first read.
        EXPECT_EQ(join(readAll(src, 4096)), content);
    }
    std::remove(path.c_str());
}
