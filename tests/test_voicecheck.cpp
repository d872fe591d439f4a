// The voice check: damaged copies of the demo voice, each of which would
// crash, exhaust or mislead libHTSEngine, are refused with one line naming
// the file and the problem, never reach the engine, and leave the wrapper
// able to load the good voice right after.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "HTSEng.h"
#include "HTSVoiceCheck.h"
#include "test_support.h"

namespace {

const std::string kData = ETTS_DEMO_DATA;
const std::string kTmp = ETTS_TEST_TMP;
const std::string kLead = "Error: HTS voices cannot be loaded. (vork.htsvoice: ";

// In one piece: a character at a time is slow under the sanitizers.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const std::string& demoVoice() {
    static const std::string v = readFile(kData + "/vork.htsvoice");
    return v;
}

// Where a block of the voice begins: the start of the data plus the first
// number of the block's [POSITION] range.
size_t blockStart(const std::string& voice, const std::string& key) {
    const size_t data = voice.find("\n[DATA]\n") + 8;
    const size_t at = voice.find("\n" + key + ":") + key.size() + 2;
    return data + std::stoul(voice.substr(at, voice.find('-', at) - at));
}

// The same bytes, the first occurrence of from (at or after the start of
// block key, or in the header) replaced by to.
std::string replaced(std::string voice, const std::string& from, const std::string& to, const std::string& key = "") {
    const size_t at = voice.find(from, key.empty() ? 0 : blockStart(voice, key));
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) voice.replace(at, from.size(), to);
    return voice;
}

std::string xored(std::string voice, size_t pos, unsigned char mask) {
    voice[pos] = static_cast<char>(voice[pos] ^ mask);
    return voice;
}

struct Damage {
    const char* what;
    std::function<std::string()> make;  // the damaged file; not called for the missing voice
    const char* reason;                 // expected after "(vork.htsvoice: "
};

const std::vector<Damage>& damages() {
    static const std::vector<Damage> table = {
        {"missing", nullptr, "does not exist"},
        {"empty", [] { return std::string(); }, "empty file"},
        {"cut in half", [] { return demoVoice().substr(0, demoVoice().size() / 2); },
         "[POSITION] STREAM_TREE[MCP] 3938012-4424231 past the end of the file"},
        {"cut in the header", [] { return demoVoice().substr(0, 300); }, "the file ends in [STREAM]"},
        {"not a voice", [] { return std::string("not a voice\n"); }, "no [GLOBAL] at the start"},
        // The engine allocates 2^31 GV PDFs, malloc fails, and it writes to the null pointer (SIGSEGV).
        // The bytes needed are counted in 64 bits, also where size_t has 32.
        {"GV count flipped", [] { return xored(demoVoice(), blockStart(demoVoice(), "GV_PDF[MCP]") + 3, 0x80); },
         "[DATA] GV_PDF[MCP] holds 1404 bytes, its counts need 429496731004"},
        // The engine allocates and clears 1.3 GB of LPF PDFs before it sees the data is short.
        {"LPF count flipped", [] { return xored(demoVoice(), blockStart(demoVoice(), "STREAM_PDF[LPF]") + 2, 0x50); },
         "[DATA] STREAM_PDF[LPF] holds 1260 bytes, its counts need"},
        // A zero count makes the engine call exit().
        {"duration count zero",
         [] {
             std::string v = demoVoice();
             std::memset(&v[blockStart(v, "DURATION_PDF")], 0, 4);
             return v;
         },
         "[DATA] DURATION_PDF tree 1 has no PDF"},
        {"range past the end", [] { return replaced(demoVoice(), "LF0]:3610560-3936751", "LF0]:3610560-9936751"); },
         "[POSITION] STREAM_PDF[LF0] 3610560-9936751 past the end of the file"},
        // Read as a size of 2^64 - 104103 bytes.
        {"range backwards", [] { return replaced(demoVoice(), "LPF]:5432929-5433033", "LPF]:5433033-5432929"); },
         "[POSITION] STREAM_TREE[LPF] 5433033-5432929 is not a range start-end"},
        {"range not numbers", [] { return replaced(demoVoice(), "DURATION_PDF:0-63603", "DURATION_PDF:0+63603"); },
         "[POSITION] DURATION_PDF is not a range start-end"},
        {"NUM_STREAMS changed", [] { return replaced(demoVoice(), "NUM_STREAMS:3", "NUM_STREAMS:4"); },
         "[GLOBAL] NUM_STREAMS is not 2 or 3"},
        // Past int, the engine's atoi reads what the width of long makes of
        // the digits (-1, or 5 for the second, with a 64-bit long; INT_MAX
        // with a 32-bit one): refused alike on every processor.
        {"NUM_STATES past any long",
         [] { return replaced(demoVoice(), "NUM_STATES:5", "NUM_STATES:18446744073709551621"); },
         "[GLOBAL] NUM_STATES 18446744073709551621 is past the range of int"},
        {"NUM_STATES past int", [] { return replaced(demoVoice(), "NUM_STATES:5", "NUM_STATES:4294967301"); },
         "[GLOBAL] NUM_STATES 4294967301 is past the range of int"},
        {"NUM_STREAMS below int", [] { return replaced(demoVoice(), "NUM_STREAMS:3", "NUM_STREAMS:-2147483649"); },
         "[GLOBAL] NUM_STREAMS -2147483649 is past the range of int"},
        // The engine runs strstr on the first stream's option string.
        {"OPTION of the spectrum gone", [] { return replaced(demoVoice(), "OPTION[MCP]", "OPTIOX[MCP]"); },
         "[STREAM] OPTION[MCP] missing"},
        // The engine reads header lines into 1024 bytes on its stack.
        {"header line of 2000 bytes",
         [] { return replaced(demoVoice(), "COMMENT:", "COMMENT:" + std::string(2000, 'x')); },
         "[GLOBAL] line at byte"},
        // HTS_Tree_parse_pattern writes through the null that strrchr gives it.
        {"tree name without closing brace",
         [] { return replaced(demoVoice(), "{*}[2]", "{*)[2]", "STREAM_TREE[MCP]"); },
         "[DATA] STREAM_TREE[MCP] tree name {*)[2] has no closing brace"},
        // The tree would send synthesis to a PDF the table does not have.
        {"tree leaf past its PDFs",
         [] { return replaced(demoVoice(), "\"gv_mgc_7\"", "\"gv_mgc_9\"", "GV_TREE[MCP]"); },
         "[DATA] GV_TREE[MCP] tree 1 leads to PDF 9 of 7"},
        // A quoted token is read until its quote, past the end of the engine's buffer.
        {"quote never closed",
         [] {
             std::string v = demoVoice();
             const size_t end = blockStart(v, "STREAM_WIN[MCP]");
             v[v.rfind('"', end - 1)] = 'x';
             return v;
         },
         "is longer than 1023 bytes or its quote is not closed"},
        {"token of 1100 bytes",
         [] {
             std::string v = demoVoice();
             const size_t at = blockStart(v, "DURATION_TREE");
             for (size_t i = at; i < at + 1100; ++i)
                 if (v[i] == ' ' || v[i] == '\n') v[i] = 'x';
             return v;
         },
         "[DATA] DURATION_TREE token at byte"},
        {"window size past its coefficients",
         [] { return replaced(demoVoice(), "3 -0.5 0.0 0.5", "9 -0.5 0.0 0.5", "STREAM_WIN[MCP]"); },
         "[DATA] STREAM_WIN[MCP] 2 holds fewer coefficients than its size"},
    };
    return table;
}

class VoiceCheckTest : public ::testing::TestWithParam<size_t> {};

TEST(VoiceCheck, DemoVoicePasses) {
    EXPECT_EQ(HTSVoiceCheck::check(kData + "/vork.htsvoice"), "");
    const std::string& v = demoVoice();
    EXPECT_EQ(HTSVoiceCheck::checkBytes("v", reinterpret_cast<const unsigned char*>(v.data()), v.size()), "");
}

// A directory of its own holding the damaged voice of d (none when d has no
// maker): CTest runs the cases at the same time.
std::string damagedDir(const Damage& d, const std::string& name) {
    mkdir(kTmp.c_str(), 0755);
    const std::string dir = kTmp + "/voicecheck-" + name;
    mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/vork.htsvoice";
    std::remove(path.c_str());
    if (d.make) test_support::writeFile(path, d.make());
    return dir;
}

void removeDir(const std::string& dir) {
    std::remove((dir + "/vork.htsvoice").c_str());
    rmdir(dir.c_str());
}

// The wrapper's init, with what it logged.
int initLogged(HTSEng& eng, const std::string& dir, std::string& err) {
    testing::internal::CaptureStderr();
    const int r = eng.init(dir);
    err = test_support::logged(testing::internal::GetCapturedStderr());
    return r;
}

TEST_P(VoiceCheckTest, DamagedVoiceIsRefusedInOneLine) {
    const Damage& d = damages()[GetParam()];
    const std::string dir = damagedDir(d, std::to_string(GetParam()));
    const std::string path = dir + "/vork.htsvoice";

    EXPECT_NE(HTSVoiceCheck::check(path).find(d.reason), std::string::npos)
        << d.what << ": " << HTSVoiceCheck::check(path);

    HTSEng eng;
    std::string err;
    EXPECT_EQ(initLogged(eng, dir, err), 0) << d.what;
    // Nothing of the engine's own: it never saw the file.
    EXPECT_EQ(err.rfind(kLead, 0), 0u) << err;
    EXPECT_NE(err.find(d.reason), std::string::npos) << d.what << ": " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_EQ(err.substr(err.size() - 2), ")\n") << err;
    EXPECT_EQ(eng.getSampleRate(), 0u) << d.what;
    removeDir(dir);
}

// Every refusal takes the same way out of the wrapper, before the engine
// sees the file, so one of them shows that the good voice loads right after:
// here over a voice that was loaded, which the refusal unloads.
TEST(VoiceCheck, TheGoodVoiceLoadsRightAfterARefusal) {
    const auto& table = damages();
    const auto cut =
        std::find_if(table.begin(), table.end(), [](const Damage& d) { return std::string(d.what) == "cut in half"; });
    ASSERT_NE(cut, table.end());
    const std::string dir = damagedDir(*cut, "reload");
    HTSEng eng;
    std::string err;
    ASSERT_EQ(initLogged(eng, kData, err), 1) << err;
    const size_t rate = eng.getSampleRate();
    EXPECT_GT(rate, 0u);
    EXPECT_EQ(initLogged(eng, dir, err), 0);
    EXPECT_NE(err.find(cut->reason), std::string::npos) << err;
    EXPECT_EQ(eng.getSampleRate(), 0u);
    EXPECT_EQ(initLogged(eng, kData, err), 1);
    EXPECT_EQ(err, "");
    EXPECT_EQ(eng.getSampleRate(), rate);
    removeDir(dir);
}

INSTANTIATE_TEST_SUITE_P(Damages, VoiceCheckTest, ::testing::Range<size_t>(0, damages().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string n = damages()[info.param].what;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
