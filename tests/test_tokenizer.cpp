#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "InBuffer.h"
#include "PrintMan.h"
#include "Printer.h"
#include "Token.h"
#include "Tokenizer.h"
#include "Utterance.h"
#include "ibFail.h"
#include "ibStdin.h"
#include "ibString.h"
#include "tokenMashine.h"
#include "nivo_tts.h"

namespace {

// A source with a working buffer of its own size whose blocks follow a
// schedule: block i has at most sizes[i] bytes (after the schedule, as much
// as fits), and never more than the scanner offers.
class ibBlocks : public InBuffer {
public:
    ibBlocks(const std::string& text, int bufSize, std::vector<int> sizes = {})
        : text(text), buffer(static_cast<size_t>(bufSize)), sizes(std::move(sizes)) {}

    int readBuffer(char*& buff, int ruum) override {
        int want = INT_MAX;
        while (next < sizes.size() && want == INT_MAX) {
            if (sizes[next] > 0) want = sizes[next];
            ++next;
        }
        const int rest = static_cast<int>(text.size() - pos);
        const int n = std::min(std::min(want, ruum), rest);
        if (n <= 0) return 0;
        std::memcpy(buff, text.data() + pos, static_cast<size_t>(n));
        pos += static_cast<size_t>(n);
        return n;
    }
    char* getBuffer() override { return buffer.data(); }
    int getBufferSize() override { return static_cast<int>(buffer.size()); }

private:
    std::string text;
    std::vector<char> buffer;
    std::vector<int> sizes;
    size_t next = 0;
    size_t pos = 0;
};

// Records each printed sentence as one readable line: "[id] " when the
// sentence has an identifier, then its tokens, phrases separated by "/".
class Recorder : public Printer {
public:
    void doOpenFile(Utterance* u) override {
        std::string id = u->igetUttID();
        sentences.push_back(id.empty() ? "" : "[" + id + "] ");
        nums.push_back(u->igetUttNum());
        firstPhrase = true;
    }
    void doPhrase(Phrase*) override {
        if (!firstPhrase) sentences.back() += "/ ";
        firstPhrase = false;
    }
    void doToken(Token* t) override { sentences.back() += t->toString() + " "; }

    std::vector<std::string> sentences;
    std::vector<int> nums;

private:
    bool firstPhrase = true;
};

struct Outcome {
    int result = 0;
    std::vector<std::string> sentences;
    std::vector<int> nums;
    std::string trace;
    bool leftOver = false;  // the utterance still holds tokens afterwards
};

Outcome scan(InBuffer& src, int tokenLimit = Utterance::MAX_TOKENS) {
    Utterance utt{&Nivo_tts::getAna()};
    utt.setTokenLimit(tokenLimit);
    PrintMan prt;
    Recorder rec;
    prt.addPrinter(&rec);
    Outcome out;
    testing::internal::CaptureStdout();
    out.result = Tokenizer::tokenize(&src, &utt, &prt);
    out.trace = testing::internal::GetCapturedStdout();
    for (std::string& s : rec.sentences) {
        if (!s.empty() && s.back() == ' ') s.pop_back();
        out.sentences.push_back(s);
    }
    out.nums = rec.nums;
    out.leftOver = utt.getFirstChild() != nullptr;
    return out;
}

Outcome scanText(const std::string& text, int bufSize = 8, std::vector<int> sizes = {},
                 int tokenLimit = Utterance::MAX_TOKENS) {
    ibBlocks src(text, bufSize, std::move(sizes));
    return scan(src, tokenLimit);
}

// Every block size and every single split point must give what blocks as
// large as fit give.
void expectSplitIndependent(const std::string& text, int bufSize) {
    const Outcome whole = scanText(text, bufSize);
    std::vector<std::vector<int>> schedules;
    for (int b = 1; b <= static_cast<int>(text.size()); ++b) schedules.push_back(std::vector<int>(text.size() + 1, b));
    for (int k = 1; k < static_cast<int>(text.size()); ++k) schedules.push_back({k});
    for (const std::vector<int>& sched : schedules) {
        const Outcome o = scanText(text, bufSize, sched);
        EXPECT_EQ(o.result, whole.result) << text << " first block " << sched[0];
        EXPECT_EQ(o.sentences, whole.sentences) << text << " first block " << sched[0];
        EXPECT_EQ(o.trace, whole.trace) << text << " first block " << sched[0];
    }
}

// Drives the bare machine over the text cut into blocks at the given points;
// records tokens, with "$" when the end of input completed them, and marks
// as "{identifier}".
class MachineRecorder : public tokenMashine {
public:
    std::vector<std::string> items;

protected:
    void token(char* ts, char* te, bool last) override { items.push_back(std::string(ts, te) + (last ? "$" : "")); }
    void mark(char* ts, char* f1, char* f2) override {
        EXPECT_EQ(std::string(ts, f1), "#M#");
        items.push_back("{" + std::string(f1, f2) + "}");
    }
};

std::vector<std::string> machineTokens(std::string text, size_t cut) {
    MachineRecorder m;
    char* b = &text[0];
    char* e = b + text.size();
    cut = std::min(cut, text.size());
    m.exec(b, b + cut, nullptr);
    m.exec(b + cut, e, nullptr);
    m.exec(e, e, e);
    EXPECT_EQ(m.state(), tokenMashine::nivotokens_start);
    EXPECT_EQ(m.pending(), nullptr);
    return m.items;
}

std::string tmpPath(const std::string& name) {
    mkdir(ETTS_TEST_TMP, 0777);
    return std::string(ETTS_TEST_TMP) + "/" + name;
}

}  // namespace

TEST(TokenMashineTest, ByteClasses) {
    using M = tokenMashine;
    const struct {
        unsigned char from, to, cls;
    } ranges[] = {
        {0x00, 0x20, M::I}, {0x21, 0x2F, M::P}, {0x30, 0x39, M::D}, {0x3A, 0x40, M::P}, {0x41, 0x5A, M::L},
        {0x5B, 0x60, M::P}, {0x61, 0x7A, M::L}, {0x7B, 0x7E, M::P}, {0x7F, 0xA5, M::I},
    };
    for (const auto& r : ranges)
        for (int b = r.from; b <= r.to; ++b) EXPECT_EQ(M::byteClass[b], r.cls) << b;
    const unsigned char estonian[] = {0xA6, 0xA8, 0xB4, 0xB8, 0xC4, 0xD5, 0xD6, 0xDC, 0xE4, 0xF5, 0xF6, 0xFC};
    int high = 0;
    for (int b = 0xA6; b <= 0xFF; ++b) {
        const bool letter = std::find(std::begin(estonian), std::end(estonian), b) != std::end(estonian);
        EXPECT_EQ(M::byteClass[b], letter ? M::L : M::I) << b;
        high += letter;
    }
    EXPECT_EQ(high, 12);
    EXPECT_EQ(M::nivotokens_start, 28);
    EXPECT_EQ(M::nivotokens_first_final, 28);
    EXPECT_EQ(M::nivotokens_error, -1);
    EXPECT_EQ(M::nivotokens_en_main, 28);
}

TEST(TokenMashineTest, TokensAndEndOfInputFlagAtEverySplit) {
    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"Tere", {"Tere$"}},
        {"Tere ", {"Tere"}},
        {"Tere 1.", {"Tere", "1", ".$"}},
        {"Tere.", {"Tere", "."}},
        {"12", {"12$"}},
        {"1.2.3", {"1.2.3$"}},
        {"1..2", {"1", ".", ".", "2$"}},
        {"#", {"#$"}},
        {"#M", {"#", "M$"}},
        {"#M#", {"#", "M", "#$"}},
        {"#M#ab", {"#", "M", "#", "ab$"}},
        {"#M#abc#", {"{abc}"}},
        {"#M#abc#x", {"{abc}", "x$"}},
        {"x#M#a b.c#.", {"x", "{a b.c}", "."}},
        {"##M#", {"#", "#", "M", "#$"}},
        {"1#M#a#", {"1", "{a}"}},
        {"1#2", {"1#2$"}},
    };
    for (const auto& c : cases)
        for (size_t cut = 0; cut <= std::strlen(c.text); ++cut)
            EXPECT_EQ(machineTokens(c.text, cut), c.items) << c.text << " cut at " << cut;
}

TEST(TokenMashineTest, MarkIdentifierLengthLimit) {
    const std::string id25(25, 'q');
    const std::string id26(26, 'q');
    EXPECT_EQ(machineTokens("#M#" + id25 + "#", 0), std::vector<std::string>{"{" + id25 + "}"});
    EXPECT_EQ(machineTokens("#M#" + id26 + "#", 0), (std::vector<std::string>{"#", "M", "#", id26, "#$"}));
    // Identifier bytes of any value but "#", 0 included.
    const std::string odd("a\0\xE9\n", 4);
    EXPECT_EQ(machineTokens("#M#" + odd + "#", 2), std::vector<std::string>{"{" + odd + "}"});
}

TEST(TokenizerTest, SentencesFromText) {
    const std::string id25 = "abcdefghijklmnopqrstuvwxy";
    const std::string id26 = id25 + "z";
    const struct {
        std::string text;
        int bufSize;
        std::vector<std::string> sentences;
    } cases[] = {
        {"Tere maailm.", 8, {"pau Tere maailm . pau"}},
        {"See on 3.5 kg.", 8, {"pau See on 3.5 kg . pau"}},
        {"12.05.2014.", 16, {"pau 12.05.2014 . pau"}},
        {"1..2", 8, {"pau 1 . pau", "pau . pau", "pau 2 pau"}},
        {"1a a1", 8, {"pau 1 a a 1 pau"}},
        {"1 000", 8, {"pau 1 000 pau"}},
        {"12.", 8, {"pau 12 . pau"}},
        {"1,5 ja 10:30 1-2-3 1#2", 8, {"pau 1,5 ja 10:30 1-2-3 1#2 pau"}},
        {"Tere...", 8, {"pau Tere . pau", "pau . pau", "pau . pau"}},
        {"Kas?!", 8, {"pau Kas ? pau", "pau ! pau"}},
        {"Tere, 12 kassi!", 8, {"pau Tere , / pau 12 kassi ! pau"}},
        {"L\xE4heb \xF5ue", 8, {"pau L\xE4heb \xF5ue pau"}},
        {"caf\xE9", 8, {"pau caf pau"}},
        {"a\253b\xBB", 8, {"pau a b pau"}},
        {"#M#abc# x.", 8, {"[abc] pau x . pau"}},
        {"#M#a b.c# x.", 16, {"[a b.c] pau x . pau"}},
        {"#M## x.", 8, {"pau # M # # x . pau"}},
        {"#m#abc#", 8, {"pau # m # abc # pau"}},
        {"#M#ab", 8, {"pau # M # ab pau"}},
        {"#M#" + id25 + "# x.", 32, {"[" + id25 + "] pau x . pau"}},
        {"#M#" + id26 + "# x.", 32, {"pau # M # " + id26 + " # x . pau"}},
        {"#M#a# Tere. Veel.", 8, {"[a] pau Tere . pau", "[a] pau Veel . pau"}},
        // A mark inside a sentence names the next one.
        {"Tere #M#a# maailm. Veel.", 8, {"pau Tere maailm . pau", "[a] pau Veel . pau"}},
        {"#M#a# Tere. #M#b# Veel", 8, {"[a] pau Tere . pau", "[b] pau Veel pau"}},
        // The last sentence without an end mark is closed like one.
        {"Tere", 8, {"pau Tere pau"}},
        {"Tere. Maailm", 8, {"pau Tere . pau", "pau Maailm pau"}},
        {"Tere,", 8, {"pau Tere , / pau pau"}},
        {"", 8, {}},
        {" \t\r\n\xE9\xA0\x7F", 8, {}},
        {"#M#abc#", 8, {}},
    };
    for (const auto& c : cases) {
        const Outcome o = scanText(c.text, c.bufSize);
        EXPECT_EQ(o.result, 1) << c.text;
        EXPECT_EQ(o.sentences, c.sentences) << c.text;
        EXPECT_FALSE(o.leftOver) << c.text;
        expectSplitIndependent(c.text, c.bufSize);
    }
}

TEST(TokenizerTest, TraceLines) {
    const struct {
        std::string text;
        std::string trace;
    } cases[] = {
        {"Tere maailm.", "token(4) :Tere\ntoken(6) :maailm\ntoken(1) :.\n"},
        {"#M#abc# x.", "token(7) :#M#abc# -> M,(3) :abc\ntoken(1) :x\ntoken(1) :.\n"},
        {std::string("#M#a\0b#", 7), std::string("token(7) :#M#a\0b# -> M,(3) :a\0b\n", 32)},
        {"#M##", "token(1) :#\ntoken(1) :M\ntoken(1) :#\ntoken(1) :#\n"},
        {"L\xE4heb", "token(5) :L\xE4heb\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(scanText(c.text, 16).trace, c.trace) << c.text;
}

TEST(TokenizerTest, OverlongTokensAreSkippedAndTheRestIsSpoken) {
    const std::string full = "puffer full error (vist ei saa juhtuda)\n";
    const struct {
        std::string text;
        int result;
        std::vector<std::string> sentences;
    } cases[] = {
        {"abcdefg", 1, {"pau abcdefg pau"}},
        {"abcdefgh", -1, {}},
        {"Tere. Uus abcdefgh Veel.", -1, {"pau Tere . pau", "pau Uus Veel . pau"}},
        // Two such tokens, told once; the whole of each is skipped, however long.
        {"abcdefghijklmnopqrstu x 123456789012 y.", -1, {"pau x y . pau"}},
        // A number waiting for its next group counts its lookahead byte too;
        // that byte is scanned again when no digit follows.
        {"1234567.", -1, {"pau . pau"}},
        {"123456.", 1, {"pau 123456 . pau"}},
        {"12345678.9,5 x.", -1, {"pau x . pau"}},
        // A mark too long for the buffer: its "#" is a token, the rest is
        // scanned again.
        {"#M#abcdefgh# x.", -1, {"pau # M # # x . pau"}},
    };
    for (const auto& c : cases) {
        const Outcome o = scanText(c.text, 8);
        EXPECT_EQ(o.result, c.result) << c.text;
        EXPECT_EQ(o.sentences, c.sentences) << c.text;
        EXPECT_FALSE(o.leftOver) << c.text;
        size_t told = 0;
        for (size_t at = o.trace.find(full); at != std::string::npos; at = o.trace.find(full, at + 1)) ++told;
        EXPECT_EQ(told, c.result == -1 ? 1u : 0u) << c.text;
        expectSplitIndependent(c.text, 8);
    }
    // A buffer of one byte holds no token of two; every input still ends.
    for (const char* text : {"1. ab 12,3 #M#x# c.", "a", ".", "#M"}) {
        const Outcome tiny = scanText(text, 1);
        EXPECT_EQ(tiny.result, std::string(text) == "." ? 1 : -1) << text;  // only "." is never pending
        EXPECT_FALSE(tiny.leftOver) << text;
    }

    // The message comes where the token was given up.
    EXPECT_EQ(scanText("Tere. Uus abcdefgh Veel.", 8).trace,
              "token(4) :Tere\ntoken(1) :.\ntoken(3) :Uus\n" + full + "token(4) :Veel\ntoken(1) :.\n");
}

TEST(TokenizerTest, OverlongTokenOnStandardInput) {
    // A pasted blob of 20,000 bytes in the middle of a line.
    std::istringstream in("Tere. " + std::string(20000, 'Q') + " maailm.\nVeel.\n");
    ibStdin src(in);
    const Outcome o = scan(src);
    EXPECT_EQ(o.result, -1);
    EXPECT_EQ(o.sentences, (std::vector<std::string>{"pau Tere . pau", "pau maailm . pau", "pau Veel . pau"}));
}

TEST(TokenizerTest, TraceGoesWhereTheCallerSays) {
    const std::string text = "Tere #M#a# abcdefghij.";
    Utterance utt{&Nivo_tts::getAna()};
    PrintMan prt;
    Recorder rec;
    prt.addPrinter(&rec);

    std::ostringstream trace;
    ibBlocks src(text, 8);
    src.setMessages(&trace);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Tokenizer::tokenize(&src, &utt, &prt, &trace), -1);
    ibBlocks quiet(text, 8);
    quiet.setMessages(nullptr);
    EXPECT_EQ(Tokenizer::tokenize(&quiet, &utt, &prt, nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The same lines as on standard output, and the same sentences.
    const Outcome standard = scanText(text, 8);
    EXPECT_EQ(trace.str(), standard.trace);
    EXPECT_EQ(rec.sentences, std::vector<std::string>(2, "pau Tere . pau "));
}

// n distinct two-letter words from the given one on, each followed by a space.
std::string words(int n, int from = 0) {
    std::string out;
    for (int i = from; i < from + n; ++i) {
        out += static_cast<char>('a' + i / 26 % 26);
        out += static_cast<char>('a' + i % 26);
        out += ' ';
    }
    return out;
}

// n distinct words of ten letters from the given one on.
std::string longWords(int n, int from = 0) {
    std::string out;
    for (const char c : words(n, from)) out += c == ' ' ? std::string(" ") : std::string(5, c);
    return out;
}

TEST(TokenizerTest, LongSentencesEndAsIfADotStoodAtTheCut) {
    const struct {
        std::string text;
        std::string same;  // the text with a "." wherever the limit cuts it, scanned without the limit
        size_t sentences;
    } cases[] = {
        {words(79), words(79), 1},
        {words(80), words(80) + ".", 1},
        {words(81), words(80) + ". " + words(1, 80), 2},
        {words(80) + ".", words(80) + ". .", 2},
        {words(79) + ".", words(79) + ".", 1},
        // Cut after the last comma, the rest opens the next sentence.
        {words(30) + ", " + words(30, 30) + ", " + words(30, 60) + ".",
         words(30) + ", " + words(30, 30) + ", . " + words(30, 60) + ".", 2},
        {words(30) + ": " + words(60, 30) + ".", words(30) + ": . " + words(60, 30) + ".", 2},
        // A break before the tenth token is no use: cut after the 80th.
        {words(5) + ", " + words(80, 5), words(5) + ", " + words(74, 5) + ". " + words(6, 79), 2},
        // The tenth token is the earliest usable break; the rest then fills
        // a sentence of its own up to the limit.
        {words(9) + ", " + words(80, 9), words(9) + ", . " + words(80, 9) + ".", 2},
        {words(79) + ", " + words(3, 79), words(79) + ", . " + words(3, 79), 2},
        // A mark after the cut names the sentence after the next one; a mark
        // right after the break names the next one.
        {words(30) + ", " + words(20, 30) + "#M#x# " + words(40, 50) + ". Veel.",
         words(30) + ", . " + words(20, 30) + "#M#x# " + words(40, 50) + ". Veel.", 3},
        {words(30) + ", #M#y# " + words(60, 30) + ". Veel.", words(30) + ", . #M#y# " + words(60, 30) + ". Veel.", 3},
        {"#M#s# " + words(200), "#M#s# " + words(80) + ". " + words(80, 80) + ". " + words(40, 160), 3},
        // Long words reach the byte limit first: 50 of ten letters.
        {longWords(70), longWords(50) + ". " + longWords(20, 50), 2},
        {longWords(30) + ", " + longWords(40, 30), longWords(30) + ", . " + longWords(40, 30), 2},
    };
    for (const auto& c : cases) {
        const Outcome cut = scanText(c.text, 32);
        const Outcome same = scanText(c.same, 32, {}, 0);
        EXPECT_EQ(cut.result, 1);
        EXPECT_EQ(cut.sentences.size(), c.sentences) << c.text;
        EXPECT_EQ(cut.sentences, same.sentences) << c.text;
        EXPECT_EQ(cut.nums, same.nums) << c.text;
        EXPECT_FALSE(cut.leftOver) << c.text;
    }
    expectSplitIndependent(cases[5].text, 32);
    expectSplitIndependent(cases[10].text, 32);
}

TEST(TokenizerTest, LongTokensGoToTheTreeInPieces) {
    const std::string word(150, 'a');
    const Outcome o = scanText(word + " b.", 256);
    const size_t size = Tokenizer::MAX_TOKEN_BYTES;
    std::string pieces;
    for (size_t at = 0; at < word.size(); at += size) pieces += word.substr(at, size) + " ";
    EXPECT_EQ(o.sentences, std::vector<std::string>{"pau " + pieces + "b . pau"});
    const std::string piece(size, 'a');
    EXPECT_EQ(o.trace, "token(150) :" + word + "\ntoken(1) :b\ntoken(1) :.\n");  // one line per scanned token
    EXPECT_EQ(scanText(piece + ".", 256).sentences, std::vector<std::string>{"pau " + piece + " . pau"});
}

TEST(TokenizerTest, SentenceLimitCountsEveryToken) {
    // Punctuation and numbers count like words: 10,000 "#" are 125 sentences.
    const Outcome hashes = scanText(std::string(10000, '#'), 8);
    ASSERT_EQ(hashes.sentences.size(), 125u);
    std::string eighty = "pau ";
    for (int i = 0; i < 80; ++i) eighty += "# ";
    EXPECT_EQ(hashes.sentences.front(), eighty + ". pau");
    EXPECT_EQ(hashes.sentences.back(), eighty + ". pau");
    EXPECT_EQ(hashes.nums.back(), 124);

    std::string mixed;
    for (int i = 0; i < 40; ++i) mixed += "1 - ";
    EXPECT_EQ(scanText(mixed + "2", 8).sentences.size(), 2u);
}

TEST(TokenizerTest, SentenceLimitAcrossStandardInputLines) {
    // One long sentence cut into lines of a few words, read through a small
    // buffer, gives what the same text gives in one piece.
    std::string lines;
    for (int i = 0; i < 50; ++i) lines += words(4, 4 * i) + (i % 7 == 6 ? ", " : "") + "\n";
    std::string flat = lines;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    std::istringstream in(lines);
    ibStdin src(in, 16);
    const Outcome o = scan(src);
    const Outcome whole = scanText(flat, 64);
    EXPECT_EQ(o.sentences, whole.sentences);
    EXPECT_GT(o.sentences.size(), 2u);  // 207 tokens: cut at least twice
    EXPECT_EQ(o.trace, whole.trace);
}

TEST(TokenizerTest, SourceWithoutTextIsFullAtOnce) {
    ibString none;
    const Outcome o = scan(none);
    EXPECT_EQ(o.result, -1);
    EXPECT_EQ(o.trace, "puffer full error (vist ei saa juhtuda)\n");

    ibString empty;
    empty.setTextAND("");
    EXPECT_EQ(scan(empty).result, 1);

    ibString text;
    text.setTextAND("Tere maailm. Kuidas l\xE4heb?");
    const Outcome t = scan(text);
    EXPECT_EQ(t.result, 1);
    EXPECT_EQ(t.sentences, (std::vector<std::string>{"pau Tere maailm . pau", "pau Kuidas l\xE4heb ? pau"}));
}

TEST(TokenizerTest, SentenceNumbersRestartWithEveryCall) {
    Utterance utt{&Nivo_tts::getAna()};
    PrintMan prt;
    Recorder rec;
    prt.addPrinter(&rec);
    testing::internal::CaptureStdout();
    for (int call = 0; call < 2; ++call) {
        ibBlocks src("Tere. Maailm! Veel", 8);
        EXPECT_EQ(Tokenizer::tokenize(&src, &utt, &prt), 1);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(rec.nums, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST(TokenizerTest, StdinLinesAreSeparateAndLongLinesWhole) {
    std::istringstream in("Tere\nmaailm.\n\n\nTere maailm, see on pikk rida.\n");
    ibStdin src(in, 8);
    const Outcome o = scan(src);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.sentences,
              (std::vector<std::string>{"pau Tere maailm . pau", "pau Tere maailm , / pau see on pikk rida . pau"}));
}

TEST(TokenizerTest, FileAcrossFullSizeBlocks) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "Tere maailm. ";
    const std::string path = tmpPath("tokenizer-input.txt");
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    ibFail src(path);
    const Outcome o = scan(src);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.sentences, std::vector<std::string>(1000, "pau Tere maailm . pau"));
    std::remove(path.c_str());

    ibFail missing(tmpPath("no-such-input.txt"));
    const Outcome m = scan(missing);
    EXPECT_EQ(m.result, 1);
    EXPECT_TRUE(m.sentences.empty());
    EXPECT_EQ(m.trace, "");
}

TEST(TokenizerTest, RandomBytesDoNotDependOnBlocks) {
    // Bytes biased towards the ones that steer the machine.
    const std::string alphabet = std::string("#M#m 1.2aZ\xE4\xE9,!?\0\n", 17);
    std::mt19937 rng(20140512);
    for (int round = 0; round < 40; ++round) {
        std::string text;
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) text += alphabet[rng() % alphabet.size()];
        expectSplitIndependent(text, 32);
    }
}
