// The print manager's walk: which printer sees which hook for which node,
// in which order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MToken.h"
#include "Phoneme.h"
#include "Phrase.h"
#include "PrintMan.h"
#include "Printer.h"
#include "Syllable.h"
#include "Token.h"
#include "Utterance.h"
#include "Word.h"
#include "nivo_tts.h"

namespace {

// Recorder printers append one line per hook call to a shared log, and each test compares that log
// with a list built by hand. The fixture makes a one-branch tree and a map from node address to
// short name, which the recorders consult during the walk, so a node has to be in the map before
// it is visited. Because all recorders of a test share one log, the comparison covers the
// interleaving of printers as well as the order of nodes.
typedef std::vector<std::string> Log;

// Writes "A.doPhrase(r)" lines, naming nodes through the test's own map.
class Recorder : public Printer {
public:
    // Keeps only pointers to the log and the map, so both must outlive the recorder, and names
    // added after construction are still seen.
    Recorder(const std::string& name, Log* log, std::map<const void*, std::string>* names)
        : name(name), log(log), names(names) {}
    void doOpenFile(Utterance* u) override { note("doOpenFile", u); }
    void doCloseFile() override { log->push_back(name + ".doCloseFile()"); }
    void doUtterance(Utterance* u) override { note("doUtterance", u); }
    void doPhrase(Phrase* r) override { note("doPhrase", r); }
    void doToken(Token* t) override { note("doToken", t); }
    void doWord(Word* w) override { note("doWord", w); }
    void doSyllable(Syllable* s) override { note("doSyllable", s); }
    void doPhoneme(Phoneme* p) override { note("doPhoneme", p); }

private:
    void note(const char* hook, const void* node) {
        // Uses find rather than operator[], so an unnamed node is logged as "?" and the map stays
        // unchanged.
        auto it = names->find(node);
        log->push_back(name + "." + hook + "(" + (it == names->end() ? "?" : it->second) + ")");
    }
    std::string name;
    Log* log;
    std::map<const void*, std::string>* names;
};

// u > r > t > w > s > p1 p2.  The phrase's own pause token serves as t;
// its pause syllable gets a second phoneme.
class WalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        r = new Phrase();
        u.addChild(r);
        // These casts are unchecked: they rely on a new Phrase already holding a token, word,
        // syllable and phoneme, each reached as first child.
        t = static_cast<Token*>(r->getFirstChild());
        w = static_cast<Word*>(t->getFirstChild());
        s = static_cast<Syllable*>(w->getFirstChild());
        p1 = static_cast<Phoneme*>(s->getFirstChild());
        p2 = new Phoneme('a');
        s->addChild(p2);
        names = {{&u, "u"}, {r, "r"}, {t, "t"}, {w, "w"}, {s, "s"}, {p1, "p1"}, {p2, "p2"}};
    }

    // Every hook of the walk in order, each called on the given printers in turn.
    Log expected(const std::vector<std::string>& printers) {
        const char* calls[] = {"doOpenFile(u)", "doUtterance(u)", "doPhrase(r)",   "doToken(t)",   "doWord(w)",
                               "doSyllable(s)", "doPhoneme(p1)",  "doPhoneme(p2)", "doCloseFile()"};
        Log out;
        // Hooks form the outer loop, so {"A", "B"} gives A.doOpenFile(u), B.doOpenFile(u),
        // A.doUtterance(u) and so on, 18 lines in all.
        for (const char* c : calls)
            for (const std::string& p : printers) out.push_back(p + "." + c);
        return out;
    }

    Utterance u{&Nivo_tts::getAna()};
    Phrase* r;
    Token* t;
    Word* w;
    Syllable* s;
    Phoneme *p1, *p2;
    std::map<const void*, std::string> names;
    Log log;
};

}  // namespace

TEST_F(WalkTest, TwoPrinters) {
    Recorder A("A", &log, &names), B("B", &log, &names);
    PrintMan pm;
    pm.addPrinter(&A);
    pm.addPrinter(&B);
    pm.PrintTree(&u);
    EXPECT_EQ(expected({"A", "B"}), log);
}

TEST_F(WalkTest, OnePrinter) {
    Recorder A("A", &log, &names);
    PrintMan pm;
    pm.addPrinter(&A);
    pm.PrintTree(&u);
    EXPECT_EQ(expected({"A"}), log);
}

// A printer added twice is expected to get each hook twice in a row; the list does not drop
// duplicates.
TEST_F(WalkTest, SamePrinterTwice) {
    Recorder A("A", &log, &names);
    PrintMan pm;
    pm.addPrinter(&A);
    pm.addPrinter(&A);
    pm.PrintTree(&u);
    EXPECT_EQ(expected({"A", "A"}), log);
}

TEST_F(WalkTest, ThreePrintersAndRepeatedSentences) {
    Recorder A("A", &log, &names), B("B", &log, &names), C("C", &log, &names);
    PrintMan pm;
    pm.addPrinter(&A);
    pm.addPrinter(&B);
    pm.addPrinter(&C);
    pm.PrintTree(&u);
    pm.PrintTree(&u);
    Log twice = expected({"A", "B", "C"});
    // The copy is needed because a vector must not insert a range of its own elements; the 27
    // lines become 54.
    Log once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(twice, log);
}

TEST_F(WalkTest, NoPrinter) {
    PrintMan pm;
    pm.PrintTree(&u);
    pm.openFile(&u);
    pm.closeFile();
    EXPECT_TRUE(log.empty());
}

TEST_F(WalkTest, TokenWithoutWordsAndUtteranceWithoutPhrases) {
    std::string text(",");
    MToken comma;
    comma.setToken(&text[0], &text[0] + 1);
    r->addToken(comma, &Nivo_tts::getAna());
    // addToken builds the node itself, so the test fetches it as the last child to give it a name.
    TreeElm* c = r->getLastChild();
    names[c] = "comma";
    Recorder A("A", &log, &names);
    PrintMan pm;
    pm.addPrinter(&A);
    pm.PrintTree(&u);
    Log want = expected({"A"});
    // end() - 1 is the place just before doCloseFile, so the comma follows p2 and brings no doWord
    // line.
    want.insert(want.end() - 1, "A.doToken(comma)");
    EXPECT_EQ(want, log);

    Utterance empty{&Nivo_tts::getAna()};
    names[&empty] = "e";
    log.clear();
    pm.PrintTree(&empty);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((Log{"A.doOpenFile(e)", "A.doUtterance(e)", "A.doCloseFile()"}), log);
}

TEST(PrinterDefaults, EveryHookDoesNothing) {
    // A printer that overrides nothing can be walked over a whole sentence.
    Utterance u{&Nivo_tts::getAna()};
    u.addChild(new Phrase());
    u.endSentence();
    Printer quiet;
    PrintMan pm;
    pm.addPrinter(&quiet);
    pm.addPrinter(&quiet);
    pm.PrintTree(&u);
    EXPECT_EQ(2, u.igetNumberOfWords());
}
