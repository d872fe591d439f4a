/*
 * Checks what the printers make of small sentence trees: label files, a phoneme sequence file,
 * graph files and a console outline. A test builds an Utterance from tokens, registers printers
 * with a PrintMan and prints the tree, then compares the files, or the captured output, with text
 * written by hand. Files go into a directory that freshDir empties first, so leftovers of an
 * earlier run cannot satisfy a check. Another group plants links, foreign files or foreign
 * directories where the output should go and expects one complaint and untouched contents. Some of
 * those cases need root and are skipped without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MToken.h"
#include "PrintMan.h"
#include "PrtDot.h"
#include "PrtLab.h"
#include "PrtMonoLab.h"
#include "PrtPhSeq.h"
#include "PrtStdout.h"
#include "Tokenizer.h"
#include "Utterance.h"
#include "ibString.h"
#include "test_support.h"
#include "nivo_tts.h"

namespace fs = std::filesystem;

namespace {

using test_support::addTokens;

// Builds a new Utterance for the one sentence, so nothing carries over between calls except what
// the printers keep themselves. The ASSERT leaves only this helper: when the tokens cannot be
// added, the failure is recorded, nothing is printed and the calling test goes on.
void printSentence(PrintMan& man, const std::vector<std::string>& tokens, const std::string& id = "") {
    Utterance u{&Nivo_tts::getAna()};
    ASSERT_TRUE(addTokens(u, tokens, id));
    man.PrintTree(&u);
}

// Gives an empty string for a file that cannot be opened, so a missing file shows up as a failed
// comparison and not as an exception. A comparison with "" could not tell a missing file from an
// empty one.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// Two callers using the same name share one directory, and the later call deletes what the earlier
// one left there. Names therefore have to differ wherever the files of both are still needed.
fs::path freshDir(const std::string& name) {
    fs::path d = fs::path(ETTS_TEST_TMP) / "debugprinters" / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// The closing slash matters because the label and graph printers are given a directory in this
// form, while the sequence printer is given the full name of its one file.
std::string dirOf(const fs::path& d) {
    return d.string() + "/";
}

// ---- mono labels and phoneme sequences -------------------------------------

class SeqTest : public ::testing::Test {
protected:
    // The directory takes the name of the running test, so the tests of this fixture do not see
    // each other's files. The paths are set before the first sentence is printed.
    void SetUp() override {
        dir = freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        mono.setOutPath(dirOf(dir));
        seq.setOutPath((dir / "000.txt").string());
        man.addPrinter(&mono);
        man.addPrinter(&seq);
    }

    // Members are destroyed in reverse order, so man goes before the two printers whose addresses
    // it was given.
    fs::path dir;
    PrtMonoLab mono;
    PrtPhSeq seq;
    PrintMan man;
};

// The cases share one pair of printers on purpose: the mono file is checked after each sentence,
// but the sequence file only at the end, against the lines gathered in expectedSeq.
TEST_F(SeqTest, GoldenSentences) {
    struct Case {
        std::vector<std::string> tokens;
        const char* id;
        const char* mono;
        const char* seq;
    };
    // The sh letter is written in octal, \250, because a hex escape would swallow the e, f and f
    // after it as further hex digits. \xF5 can stay in hex, since u is no hex digit.
    const Case cases[] = {
        // only the opening and the closing pause
        {{"."}, "dot", "pau\npau\n", "dot SIL SIL"},
        // two words in one phrase: a short silence between them
        {{"tere", "kala", "."}, "two", "pau\nt\ne\nr\ne\nk\na\nl\na\npau\n", "two SIL t e r e ssil k a l a SIL"},
        // the pause opening phrase 2 leaves no trace in the sequence, and the
        // word after it gets no short silence; "!" has no phonemes
        {{"Tere", ",", "maailm", "!"},
         "tm",
         "pau\nt\ne\nr\ne\npau\nm\na\na\ni\nl\nm\npau\n",
         "tm SIL t e r e m a a i l m SIL"},
        // Latin-9 letters become their phone names
        {{"\xF5un", "\250eff", "."}, "qs", "pau\nq\nu\nn\nsh\ne\nf\nf\npau\n", "qs SIL q u n ssil sh e f f SIL"},
    };
    std::string expectedSeq;
    for (const Case& c : cases) {
        printSentence(man, c.tokens, c.id);
        EXPECT_EQ(readFile(dir / (std::string(c.id) + ".m.lab")), c.mono) << c.id;
        expectedSeq += std::string(c.seq) + "\n";
    }
    // one sequence file for the whole run, one line per sentence
    EXPECT_EQ(readFile(dir / "000.txt"), expectedSeq);
}

// The space is written in front of each item, not after the id, so with an empty id the line
// starts with a space.
TEST_F(SeqTest, EmptyIdGivesANumberedFileAndALineStartingWithTheFirstItem) {
    printSentence(man, {"kala", "."});
    EXPECT_EQ(readFile(dir / "utt000.m.lab"), "pau\nk\na\nl\na\npau\n");
    EXPECT_EQ(readFile(dir / "000.txt"), " SIL k a l a SIL\n");
}

TEST_F(SeqTest, SameIdOverwritesMonoFileButNotSequenceLines) {
    printSentence(man, {"kala", "."}, "s");
    printSentence(man, {"ema", "."}, "s");
    printSentence(man, {"."}, "t");
    EXPECT_EQ(readFile(dir / "s.m.lab"), "pau\ne\nm\na\npau\n");
    EXPECT_EQ(readFile(dir / "000.txt"), "s SIL k a l a SIL\ns SIL e m a SIL\nt SIL SIL\n");
}

// An id that could lead out of the directory, or name another file, costs the sentence its mono
// file only. Its sequence line is still written with the id unchanged, NUL byte included, which is
// why the expected text below is given with its length: 21 + 20 + 26 + 21 = 88 bytes.
TEST_F(SeqTest, UnsafeIdsGetNoMonoFile) {
    fs::create_directories(dir / "a");
    // The third id needs its explicit length of 9, seven characters, the NUL and the x. Built from
    // the bare literal it would stop at the NUL and be plain "000.txt".
    const std::string ids[] = {"../x", "a/b", std::string("000.txt\0x", 9), "/tmp"};
    for (const std::string& id : ids) printSentence(man, {"kala", "."}, id);
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir)) found.push_back(fs::relative(e.path(), dir).string());
    std::sort(found.begin(), found.end());
    // The listing is recursive, so a file made by "a/b" inside the existing directory a would show
    // up here as well.
    EXPECT_EQ(found, (std::vector<std::string>{"000.txt", "a"}));
    // the id cut at its NUL byte would have named the sequence file
    EXPECT_EQ(readFile(dir / "000.txt"), std::string("../x SIL k a l a SIL\n"
                                                     "a/b SIL k a l a SIL\n"
                                                     "000.txt\0x SIL k a l a SIL\n"
                                                     "/tmp SIL k a l a SIL\n",
                                                     88));
    // "../x" would have landed one level up, where the listing above does not look.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "x.m.lab"));

    // ".." has no "/": "...m.lab" stays in the directory.
    printSentence(man, {"kala", "."}, "..");
    EXPECT_TRUE(fs::exists(dir / "...m.lab"));
}

// The directory does not exist during the first sentence, so that sentence is lost. It is created
// before the second, and the printer must then open its file although the first attempt failed.
// Only the line of "two" is expected.
TEST(PrtPhSeq, RetriesTheOpenAtTheNextSentence) {
    const fs::path dir = freshDir("retry") / "later";
    PrtPhSeq seq;
    seq.setOutPath((dir / "000.txt").string());
    PrintMan man;
    man.addPrinter(&seq);
    printSentence(man, {"kala", "."}, "one");
    fs::create_directories(dir);
    printSentence(man, {"ema", "."}, "two");
    EXPECT_EQ(readFile(dir / "000.txt"), "two SIL e m a SIL\n");
}

// Switching off between two sentences leaves an empty line between them, which the sentences of a
// run without the switch do not have.
TEST(PrtPhSeq, PrintToFileOffEndsTheLineAndStopsItems) {
    const fs::path dir = freshDir("off");
    PrtPhSeq seq;
    seq.setOutPath((dir / "000.txt").string());
    PrintMan man;
    man.addPrinter(&seq);
    printSentence(man, {"kala", "."}, "a");
    seq.setPrintToFile(false);
    printSentence(man, {"ema", "."}, "b");
    // the file stays open: the id and the line feed still reach it, the items do not
    EXPECT_EQ(readFile(dir / "000.txt"), "a SIL k a l a SIL\n\nb\n");
}

// The switch is turned off before the first sentence, so not even an empty file may appear.
TEST(PrtMonoLab, PrintToFileOffWritesNothingMore) {
    const fs::path dir = freshDir("monooff");
    PrtMonoLab mono;
    mono.setOutPath(dirOf(dir));
    mono.setPrintToFile(false);
    PrintMan man;
    man.addPrinter(&mono);
    printSentence(man, {"kala", "."}, "a");
    EXPECT_TRUE(fs::is_empty(dir));
}

// ---- where debug files may go ----------------------------------------------

// The printers that write files, each set up to write into a directory;
// `all` shows a sentence to the three that the debug request uses.
struct FilePrinters {
    // The graph printer takes its directory in the constructor, the others through setOutPath. It
    // is not added to all, so a test that wants graph files has to fetch it with get. Since all is
    // given the addresses of members, a copy of this struct would still point at the printers of
    // the original.
    explicit FilePrinters(const fs::path& dir) : dot(dirOf(dir)) {
        lab.setOutPath(dirOf(dir));
        mono.setOutPath(dirOf(dir));
        seq.setOutPath((dir / "000.txt").string());
        all.addPrinter(&lab);
        all.addPrinter(&mono);
        all.addPrinter(&seq);
    }
    // A name that is not recognised gives the sequence printer, so a misspelt name does not fail
    // by itself.
    PrtFile* get(const std::string& which) {
        if (which == "lab") return &lab;
        if (which == "mono") return &mono;
        if (which == "dot") return &dot;
        return &seq;
    }
    PrtLab lab;
    PrtMonoLab mono;
    PrtPhSeq seq;
    PrtDot dot;
    PrintMan all;
};

// Counts line feeds, so a last line without one is not counted.
size_t lineCount(const std::string& s) {
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

// What one printer ("lab", "mono" or "seq") writing into dir says on standard
// error while it prints the sentences "kala." (id "s") and "ema." (no id).
std::string complaints(const fs::path& dir, const std::string& which, int sentences) {
    // The printers are made before the capture starts and destroyed after it has been read, so the
    // result holds only what is said while the sentences are printed.
    FilePrinters printers(dir);
    PrintMan man;
    man.addPrinter(printers.get(which));
    testing::internal::CaptureStderr();
    printSentence(man, {"kala", "."}, "s");
    if (sentences > 1) printSentence(man, {"ema", "."});
    return test_support::logged(testing::internal::GetCapturedStderr());
}

// The link bears the very name the printer will use and points to a file outside the debug
// directory. Had it been followed, the victim would have lost its "keep"; had it been replaced, it
// would no longer be a link.
TEST(DebugFiles, ASymbolicLinkInTheDirectoryIsNotFollowed) {
    struct Case {
        const char* printer;
        const char* file;  // the name the sentence "s" writes
    };
    const Case cases[] = {{"lab", "s.lab"}, {"mono", "s.m.lab"}, {"seq", "000.txt"}, {"dot", "lab1.dot"}};
    for (const Case& c : cases) {
        const fs::path top = freshDir(std::string("link-") + c.printer);
        const fs::path dir = top / "debug";
        fs::create_directories(dir);
        test_support::writeFile((top / "victim").string(), "keep\n");
        fs::create_symlink(top / "victim", dir / c.file);
        // Two sentences: the sequence printer tries its one file again.
        const std::string err = complaints(dir, c.printer, 2);
        EXPECT_EQ(readFile(top / "victim"), "keep\n") << c.printer;
        EXPECT_TRUE(fs::is_symlink(dir / c.file)) << c.printer;
        EXPECT_EQ(lineCount(err), 1u) << c.printer << ": " << err;
        EXPECT_NE(err.find(dirOf(dir)), std::string::npos) << err;
        // the sentence's text never reaches the log
        EXPECT_EQ(err.find("kala"), std::string::npos) << err;
    }
}

// Root may write into a directory whoever owns it, so an empty directory here shows that the
// printer itself refused, not the permission bits. The owner is given as a plain number, so no
// such account has to exist.
TEST(DebugFiles, ADirectoryOfAnotherUserIsRefusedInOneLine) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can hand a directory to another user";
    for (const char* which : {"lab", "mono", "seq", "dot"}) {
        const fs::path dir = freshDir(std::string("foreign-") + which);
        ASSERT_EQ(chown(dir.c_str(), 4242, 4242), 0);
        const std::string err = complaints(dir, which, 2);
        EXPECT_TRUE(fs::is_empty(dir)) << which;
        EXPECT_EQ(lineCount(err), 1u) << which << ": " << err;
        EXPECT_NE(err.find(dir.string()), std::string::npos) << err;
    }
}

// What stands in a file's place in the debug directory, planted before the run; victim is a file elsewhere holding
// "keep\n".
struct Plant {
    // Becomes part of the directory name and of the failure trace, so it has to be unique within
    // the table and fit for a path.
    const char* name;
    bool needsRoot;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // It returns void because ASSERT macros can only be used in functions that do. A failed one
    // leaves the lambda, not the test.
    void (*plant)(const fs::path& file, const fs::path& victim);
    bool keeps;  // the file that stands there keeps "keep\n"
};

// With the hard link, the planted name and the victim are one and the same file, so writing to
// either name would change both.
const Plant plants[] = {
    {"hard_link", false, [](const fs::path& f, const fs::path& v) { fs::create_hard_link(v, f); }, true},
    {"file_of_another_user", true,
     [](const fs::path& f, const fs::path&) {
         test_support::writeFile(f.string(), "keep\n");
         ASSERT_EQ(chown(f.c_str(), 4242, 4242), 0);
     },
     true},
    // No reader: opening it for writing must neither hang the run nor write.
    {"fifo", false, [](const fs::path& f, const fs::path&) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, false},
};

// The plants are regular files and a fifo, not symbolic links, so refusing to follow links would
// not be enough to pass. The printer has to look at what it opened or is about to open.
TEST(DebugFiles, AFileThatIsNotTheUsersOwnIsRefusedNotOverwritten) {
    for (const Plant& p : plants) {
        // Passes over this one plant and not the whole test, so the hard link and the fifo are
        // still tried without root.
        if (p.needsRoot && geteuid() != 0) continue;
        for (const char* which : {"lab", "seq"}) {
            SCOPED_TRACE(std::string(p.name) + " " + which);
            const fs::path top = freshDir(std::string("planted-") + p.name + "-" + which);
            const fs::path dir = top / "debug";
            fs::create_directories(dir);
            // The planted name must be the one the printer will open: the label file follows the
            // id "s", the sequence file has the fixed name given in FilePrinters.
            const fs::path file = dir / (std::string(which) == "lab" ? "s.lab" : "000.txt");
            test_support::writeFile((top / "victim").string(), "keep\n");
            p.plant(file, top / "victim");
            const std::string err = complaints(dir, which, 2);
            EXPECT_EQ(readFile(top / "victim"), "keep\n");
            // The fifo is left out here because opening it for reading would block for want of a
            // writer.
            if (p.keeps) {
                EXPECT_EQ(readFile(file), "keep\n");
            }
            EXPECT_EQ(lineCount(err), 1u) << err;
            EXPECT_NE(err.find(dirOf(dir)), std::string::npos) << err;
        }
    }
}

// The user nobody, who makes the links of the next test.
struct passwd* nobody() {
    // Null when the system has no such user, so the caller has to check before using the result.
    // The entry lies in storage owned by the library and may be overwritten by a later lookup.
    return getpwnam("nobody");
}

// Works in a child process because root rights, once given up with setuid, could not be taken back
// for the rest of the tests. The user nobody must exist, and the process must be root.
void symlinkAsNobody(const fs::path& to, const fs::path& at) {
    const struct passwd* pw = nobody();
    const pid_t pid = fork();
    if (pid == 0) {
        // The group is changed first, since after setuid the process would no longer have the
        // right to do it. The child leaves through _exit so that it neither runs the exit handlers
        // nor flushes the buffers it inherited from the test process.
        if (setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0) _exit(2);
        _exit(symlink(to.c_str(), at.c_str()) == 0 ? 0 : 1);
    }
    int status = -1;
    // The message shows the raw wait status, not the exit code: 512 means exit code 2, rights not
    // dropped, and 256 means exit code 1, link not made.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "symlink as nobody: " << status;
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the owner of the target.
    ASSERT_EQ(lstat(at.c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, pw->pw_uid);
}

// A shared directory (mode 1777, as /tmp) where another user has made a link
// to a directory of the user's: the debug directory given through it, or
// below it, gets no file, and the run, with its three printers, says so
// once; so too for a directory of another user.  A link of the user's own
// is followed.
TEST(DebugFiles, AnotherUsersLinkOnTheDebugPathIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to make a link as another user (nobody)";
    if (nobody() == nullptr) GTEST_SKIP() << "no user nobody";
    struct Case {
        const char* name;
        bool foreign;       // the link, or with no link the directory, is nobody's
        const char* below;  // the debug directory's path under the link
        bool link;          // reached through a link; without, the directory itself is given
    };
    const Case cases[] = {
        {"foreign_link_is_the_directory", true, "", true}, {"foreign_link_above_the_directory", true, "/inner", true},
        {"own_link_is_the_directory", false, "", true},    {"own_link_above_the_directory", false, "/inner", true},
        {"directory_of_another_user", true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path top = freshDir(std::string("link-of-") + c.name);
        const fs::path mine = top / "mine";
        fs::create_directories(mine / "inner");
        // Both possible targets start with a 000.txt, so a refused run can be told by the kept
        // text and a followed one by its replacement.
        for (const fs::path& d : {mine, mine / "inner"}) test_support::writeFile((d / "000.txt").string(), "keep\n");
        const fs::path shared = top / "shared";
        fs::create_directories(shared);
        // Set by chmod because the mode given at creation is cut by the umask, and nobody must be
        // able to write here.
        ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
        const fs::path link = shared / "x";
        // Without a link the directory itself is given away, after it has been filled. With one,
        // the directory stays the user's own and only the owner of the link differs between the
        // cases.
        if (!c.link)
            ASSERT_EQ(chown(mine.c_str(), nobody()->pw_uid, nobody()->pw_gid), 0);
        else if (c.foreign)
            symlinkAsNobody(mine, link);
        else
            fs::create_symlink(mine, link);
        const std::string given = (c.link ? link : mine).string() + c.below;
        std::string err;
        // The exit code must be 0 in the refused cases too: losing the debug files does not make
        // the run fail. The two marks name the sentences a and b, from which the file names below
        // come.
        EXPECT_EQ(test_support::runDriver({"--quiet", "--data", ETTS_DEMO_DATA, "--debug-dir", given, "--raw",
                                           "/dev/null", "#M#a# Tere. #M#b# Kuidas?"},
                                          err),
                  0)
            << err;
        // Skips the leading slash of "/inner", because joining an absolute path to mine would drop
        // mine and give "/inner" alone.
        const fs::path target = mine / (c.below[0] ? c.below + 1 : "");
        // Takes regular files only, as mine also contains the directory inner.
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(target))
            if (e.is_regular_file()) files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        if (c.foreign) {
            EXPECT_EQ(readFile(target / "000.txt"), "keep\n");
            EXPECT_EQ(files, std::vector<std::string>{"000.txt"});
            EXPECT_EQ(lineCount(err), 1u) << err;
            EXPECT_NE(err.find(given), std::string::npos) << err;
        } else {
            // Two lines for two sentences: the old "keep" line was replaced, for appending to it
            // would give three.
            EXPECT_EQ(lineCount(readFile(target / "000.txt")), 2u);
            EXPECT_EQ(files, (std::vector<std::string>{"000.txt", "a.lab", "a.m.lab", "b.lab", "b.m.lab"}));
            EXPECT_EQ(err, "");
        }
    }
}

TEST(DebugFiles, FilesAreCreatedWithMode0644) {
    const fs::path dir = freshDir("mode");
    FilePrinters printers(dir);
    // Fixes the umask so that the result does not depend on the caller's: 022 takes nothing from
    // 0644, whereas 077 would leave 0600. The files have to be created between the two umask
    // calls, and the old value is put back for later tests.
    const mode_t old = umask(022);
    printSentence(printers.all, {"kala", "."}, "s");
    umask(old);
    for (const char* f : {"s.lab", "s.m.lab", "000.txt"}) {
        struct stat st;
        ASSERT_EQ(stat((dir / f).c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0644u) << f;
    }
}

// The files a whole text gives, through the scanner as the debug request reads it.
std::vector<std::string> filesOf(const std::string& text) {
    // The same directory serves for each text, emptied anew, so the list holds the files of this
    // text alone.
    const fs::path dir = freshDir("numbered");
    // New printers and a new utterance for each text, so the numbering begins at utt000 again, as
    // the first and the third case expect.
    FilePrinters printers(dir);
    Utterance utt{&Nivo_tts::getAna()};
    ibString in;
    in.setText(text);
    // Keeps whatever the scan prints on standard output out of the test log; the text is thrown
    // away.
    testing::internal::CaptureStdout();
    Tokenizer::tokenize(&in, &utt, &printers.all);
    testing::internal::GetCapturedStdout();
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// In the second case both sentences carry the id a, so they write to the same label files and no
// second pair appears. In the third, the first sentence comes before the mark and keeps its
// number.
TEST(DebugFiles, UnmarkedSentencesAreNamedAfterTheirNumber) {
    struct Case {
        const char* text;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"Tere. Kuidas? Aga!",
         {"000.txt", "utt000.lab", "utt000.m.lab", "utt001.lab", "utt001.m.lab", "utt002.lab", "utt002.m.lab"}},
        // a mark names its sentence and the ones after it, as before
        {"#M#a# Tere. Kuidas?", {"000.txt", "a.lab", "a.m.lab"}},
        {"Tere. #M#b# Kuidas?", {"000.txt", "b.lab", "b.m.lab", "utt000.lab", "utt000.m.lab"}},
    };
    for (const Case& c : cases) EXPECT_EQ(filesOf(c.text), c.files) << c.text;
}

// ---- graph files -------------------------------------------------------------

std::string id(const char* tag, const void* p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "\"%s%p\"", tag, p);
    return buf;
}

std::string node(const char* tag, TreeElm* e, const std::string& label) {
    return id(tag, e) + " [ label = \"" + label + "\" ];\n";
}

// The tooltip holds the number of phonemes before and after this one in its word: in "ema", e has
// 0 and 2, m has 1 and 1, a has 2 and 0.
std::string phoneme(TreeElm* e, const std::string& label, int before, int after) {
    return id("PHN", e) + " [ label = \"" + label + "\" shape=doublecircle tooltip=\"" + std::to_string(before) + " " +
           std::to_string(after) + "\" ];\n";
}

// The parent's address comes from the tree, but its tag is the caller's to give and must be the
// one the parent's own node was written with.
std::string edge(const char* ptag, const char* tag, TreeElm* e) {
    return id(ptag, e->getParent()) + " -> " + id(tag, e) + " [ ];\n";
}

// Only the label of level 4 varies, since it holds the one letter outside ASCII: the caller passes
// it in UTF-8 for a converted file and in Latin-9 for one left as it was.
std::string header(const char* sona) {
    return std::string(
               "digraph token {\n"
               "node [ shape = box ];\n"
               "lvl1 [ label = \"Lausung\" ];\n"
               "lvl2 [ label = \"Fraas\" ];\n"
               "lvl3 [ label = \"Token\" ];\n"
               "lvl4 [ label = \"") +
           sona +
           "\" ];\n"
           "lvl5 [ label = \"Silp\" ];\n"
           "lvl6 [ label = \"Foneem\" ];\n"
           "lvl1 -> lvl2 -> lvl3 -> lvl4 -> lvl5 -> lvl6;\n";
}

// The graph of "Ema ." written out by hand from the tree's own nodes.
std::string expectedEmaGraph(Utterance& u, const char* sona) {
    // Walks the tree without checking for null, relying on the shape that "Ema ." gives: one
    // phrase with the tokens pause, Ema, full stop and pause. Ema has one word of two syllables, e
    // and ma.
    TreeElm* r = u.getFirstChild();
    TreeElm* t1 = r->getFirstChild();
    TreeElm* w1 = t1->getFirstChild();
    TreeElm* s1 = w1->getFirstChild();
    TreeElm* p1 = s1->getFirstChild();
    TreeElm* t2 = t1->getNext();
    TreeElm* w2 = t2->getFirstChild();
    TreeElm* s2 = w2->getFirstChild();
    TreeElm* p2 = s2->getFirstChild();
    TreeElm* s3 = s2->getNext();
    TreeElm* p3 = s3->getFirstChild();
    TreeElm* p4 = p3->getNext();
    TreeElm* t3 = t2->getNext();
    TreeElm* t4 = t3->getNext();
    TreeElm* w4 = t4->getFirstChild();
    TreeElm* s4 = w4->getFirstChild();
    TreeElm* p5 = s4->getFirstChild();
    // The order is depth first: an element's node, then the edge from its parent, then its
    // children. The comparison is on the whole text, so the order counts although the drawn graph
    // would be the same.
    return header(sona) + node("UTT", &u, "Ema .  ") + node("PHR", r, "Ema . ") + edge("UTT", "PHR", r) +
           node("TOK", t1, "pau") + edge("PHR", "TOK", t1) + node("WRD", w1, "pau") + edge("TOK", "WRD", w1) +
           node("SLP", s1, "pau") + edge("WRD", "SLP", s1) + phoneme(p1, "pau", 0, 0) + edge("SLP", "PHN", p1) +
           node("TOK", t2, "Ema") + edge("PHR", "TOK", t2) + node("WRD", w2, "ema") + edge("TOK", "WRD", w2) +
           node("SLP", s2, "e") + edge("WRD", "SLP", s2) + phoneme(p2, "e", 0, 2) + edge("SLP", "PHN", p2) +
           node("SLP", s3, "ma") + edge("WRD", "SLP", s3) + phoneme(p3, "m", 1, 1) + edge("SLP", "PHN", p3) +
           phoneme(p4, "a", 2, 0) + edge("SLP", "PHN", p4) +
           // "." has no words: a node and its edge, no children
           node("TOK", t3, ".") + edge("PHR", "TOK", t3) + node("TOK", t4, "pau") + edge("PHR", "TOK", t4) +
           node("WRD", w4, "pau") + edge("TOK", "WRD", w4) + node("SLP", s4, "pau") + edge("WRD", "SLP", s4) +
           phoneme(p5, "pau", 0, 0) + edge("SLP", "PHN", p5) + "}\n";
}

// Runs with an empty PATH, so that neither iconv nor dot can be found.
class NoProgramsOnPath {
public:
    // Changes the environment of the whole process, which programs started later inherit. The
    // directory passed in has to be empty for the lookup to fail.
    explicit NoProgramsOnPath(const fs::path& empty) {
        const char* p = std::getenv("PATH");
        // The value is copied, since setenv may invalidate the pointer from getenv. A PATH that
        // was not set is remembered as an empty string and comes back as such.
        saved = p != nullptr ? p : "";
        setenv("PATH", empty.c_str(), 1);
    }
    ~NoProgramsOnPath() { setenv("PATH", saved.c_str(), 1); }

private:
    std::string saved;
};

TEST(PrtDot, GraphTextIsConvertedToUtf8AndRendered) {
    const fs::path dir = freshDir("dot");
    Utterance u{&Nivo_tts::getAna()};
    ASSERT_TRUE(addTokens(u, {"Ema", "."}, "whatever"));
    {
        // The id "whatever" plays no part in the file name: the first graph of a printer is
        // lab1.dot.
        PrtDot dot(dirOf(dir));
        PrintMan man;
        man.addPrinter(&dot);
        man.PrintTree(&u);
        // rendered at the close step of the same sentence
        EXPECT_TRUE(fs::exists(dir / "lab1.dot.png"));
    }
    // The word label arrives as the two bytes C3 B5, the UTF-8 form of the Latin-9 byte F5. The
    // rest of this graph is ASCII and reads the same in both encodings.
    EXPECT_EQ(readFile(dir / "lab1.dot"), expectedEmaGraph(u, "S\xC3\xB5na"));
    const std::string png = readFile(dir / "lab1.dot.png");
    EXPECT_EQ(png.substr(0, 4), "\x89PNG");
    const std::string map = readFile(dir / "lab1.dot.cmapx");
    EXPECT_NE(map.find("<map"), std::string::npos);
    // the phoneme tooltips reach the image map
    EXPECT_NE(map.find("title=\"2 0\""), std::string::npos) << map;
}

TEST(PrtDot, MissingProgramsAreReportedOnceEachAndTheFileStaysLatin9) {
    const fs::path dir = freshDir("noprog");
    fs::create_directories(dir / "emptybin");
    Utterance u{&Nivo_tts::getAna()};
    ASSERT_TRUE(addTokens(u, {"Ema", "."}));
    std::string err;
    {
        // Declared before the printer and so destroyed after it: PATH stays changed until the
        // printer is gone.
        NoProgramsOnPath guard(dir / "emptybin");
        PrtDot dot(dirOf(dir));
        PrintMan man;
        man.addPrinter(&dot);
        ::testing::internal::CaptureStderr();
        man.PrintTree(&u);
        err = test_support::logged(::testing::internal::GetCapturedStderr());
    }
    // The order of the lines shows that conversion is tried before rendering, and that a failed
    // conversion does not keep dot from being tried.
    EXPECT_EQ(err, "PrtDot: cannot run iconv\nPrtDot: cannot run dot\n");
    EXPECT_EQ(readFile(dir / "lab1.dot"), expectedEmaGraph(u, "S\xF5na"));
    EXPECT_FALSE(fs::exists(dir / "lab1.dot.png"));
}

// The number belongs to the printer object: first writes lab1 and lab2 although both ids are "x",
// and second starts again at lab1.
TEST(PrtDot, FilesAreNumberedPerPrinterWhateverTheIds) {
    const fs::path a = freshDir("numa");
    const fs::path b = freshDir("numb");
    PrtDot first(dirOf(a));
    PrtDot second(dirOf(b));
    PrintMan man;
    man.addPrinter(&first);
    printSentence(man, {"kala", "."}, "x");
    printSentence(man, {"ema", "."}, "x");
    PrintMan other;
    other.addPrinter(&second);
    printSentence(other, {"ema", "."}, "y");

    EXPECT_NE(readFile(a / "lab1.dot").find("[ label = \"kala\" ];"), std::string::npos);
    EXPECT_NE(readFile(a / "lab2.dot").find("[ label = \"ema\" ];"), std::string::npos);
    EXPECT_FALSE(fs::exists(a / "lab3.dot"));
    EXPECT_TRUE(fs::exists(a / "lab2.dot.png"));
    EXPECT_TRUE(fs::exists(b / "lab1.dot"));
    EXPECT_FALSE(fs::exists(b / "lab2.dot"));
}

// A bare quote would end the label early and a bare backslash would start an escape. The token
// a"b\c has to appear as a\"b\\c in the file.
TEST(PrtDot, QuotesAndBackslashesAreEscaped) {
    const fs::path dir = freshDir("escape");
    {
        PrtDot dot(dirOf(dir));
        PrintMan man;
        man.addPrinter(&dot);
        printSentence(man, {"\"", "a\"b\\c", "."});
    }
    const std::string text = readFile(dir / "lab1.dot");
    EXPECT_NE(text.find("[ label = \"\\\"\" ];"), std::string::npos) << text;         // token "
    EXPECT_NE(text.find("[ label = \"a\\\"b\\\\c\" ];"), std::string::npos) << text;  // token a"b\c
    // dot accepted the graph
    EXPECT_EQ(readFile(dir / "lab1.dot.png").substr(0, 4), "\x89PNG");
}

// The missing directory is neither created nor complained about. The capture is read after the
// printer has been destroyed, so its closing steps are covered too.
TEST(PrtDot, UnopenableFileRunsNothing) {
    const fs::path dir = freshDir("unopen") / "missing";
    ::testing::internal::CaptureStderr();
    {
        PrtDot dot(dirOf(dir));
        PrintMan man;
        man.addPrinter(&dot);
        printSentence(man, {"kala", "."});
    }
    EXPECT_EQ(test_support::logged(::testing::internal::GetCapturedStderr()), "");
    EXPECT_FALSE(fs::exists(dir));
}

// ---- console outline ---------------------------------------------------------

TEST(PrtStdout, OutlineOfASmallSentence) {
    Utterance u{&Nivo_tts::getAna()};
    ASSERT_TRUE(addTokens(u, {"Ema", "."}));
    ::testing::internal::CaptureStdout();
    {
        // The printer lives in an inner block so that the line feed from its destructor is still
        // caught by the capture.
        PrtStdout out;
        PrintMan man;
        man.addPrinter(&out);
        man.PrintTree(&u);
    }
    // The number pairs count neighbours before and after. The phrase has three words, as the full
    // stop has none, so ema stands at 1 1. Of its four syllables pau, e, ma and pau, e has (0 1)
    // within its word and [1 2] within the phrase.
    const std::string expected =
        "Uus Lause: \n"
        "Lause: Ema .  \n"
        "    Fraas: Ema .  0 0 .2. \n"
        "        Token: pau .0. \n"
        "        S\xF5na: pau 0 2\n"
        "            Silp: pau S\xF5nas:(0 0) Fraasis:[0 3]\n"
        "                pau 0 0\n"
        "        Token: Ema .0. \n"
        "        S\xF5na: ema 1 1\n"
        "            Silp: e S\xF5nas:(0 1) Fraasis:[1 2]\n"
        "                e 0 2\n"
        "            Silp: ma S\xF5nas:(1 0) Fraasis:[2 1]\n"
        "                m 1 1\n"
        "                a 2 0\n"
        "        Token: . .0. \n"
        "        Token: pau .0. \n"
        "        S\xF5na: pau 2 0\n"
        "            Silp: pau S\xF5nas:(0 0) Fraasis:[3 0]\n"
        "                pau 0 0\n"
        "\n"
        // the destructor closes once more
        "\n";
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
}

}  // namespace
