// The scanner's token record and the assembly of tokens into phrases,
// tokens and words.  Nothing is loaded into the analyser, so every word
// is the unanalysed lower-cased token text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MToken.h"
#include "Phrase.h"
#include "Token.h"
#include "Utterance.h"
#include "Word.h"
#include "nivo_tts.h"

namespace {

// A record pointing at its own copy of the text, as the scanner's record
// points into the scanner's buffer.
class Scanned {
public:
    explicit Scanned(const std::string& text, const std::string& id = "", int sentence = 0) : buf(text), idBuf(id) {
        rec.setToken(&buf[0], &buf[0] + buf.size());
        rec.setUttID(&idBuf[0], &idBuf[0] + idBuf.size());
        for (int i = 0; i < sentence; ++i) rec.countersNextUtt();
    }
    MToken& operator*() { return rec; }

private:
    std::string buf;
    std::string idBuf;
    MToken rec;
};

// "[pau] Tere , | [pau] kallis ! [pau]": tokens of every phrase, pauses in
// brackets, phrases separated by "|".
std::string tokens(Utterance& u) {
    std::string out;
    for (TreeElm* r = u.getFirstChild(); r != nullptr; r = r->getNext()) {
        if (!out.empty()) out += " | ";
        std::string phrase;
        for (TreeElm* t = r->getFirstChild(); t != nullptr; t = t->getNext()) {
            if (!phrase.empty()) phrase += ' ';
            Token* tok = static_cast<Token*>(t);
            phrase += tok->getPrintable() ? tok->toString() : "[" + tok->toString() + "]";
        }
        out += phrase;
    }
    return out;
}

// Words of every token, "-" for a token without words: "pau tere - ...".
std::string words(Utterance& u) {
    std::string out;
    for (TreeElm* r = u.getFirstChild(); r != nullptr; r = r->getNext())
        for (TreeElm* t = r->getFirstChild(); t != nullptr; t = t->getNext()) {
            if (!out.empty()) out += ' ';
            if (t->getFirstChild() == nullptr) out += '-';
            for (TreeElm* w = t->getFirstChild(); w != nullptr; w = w->getNext())
                out += (w == t->getFirstChild() ? "" : "+") + w->toString();
        }
    return out;
}

struct Sentence {
    std::vector<const char*> input;
    std::vector<bool> ends;
    const char* tokens;
    const char* words;
};

}  // namespace

TEST(MTokenRecord, FreshRecord) {
    MToken t;
    EXPECT_EQ("", t.toString());
    EXPECT_EQ("", t.getUttID());
    EXPECT_EQ(0, t.getUttNum());
    EXPECT_FALSE(t.isPau());
}

TEST(MTokenRecord, CountersAcrossSentences) {
    MToken t;
    t.countersNextUtt();
    t.countersNextUtt();
    EXPECT_EQ(2, t.getUttNum());
    t.countersInit();
    EXPECT_EQ(0, t.getUttNum());
}

TEST(MTokenRecord, TextAndIdentifier) {
    char buf[] = {'a', '\0', '\xF5', 'b', '#'};
    MToken t;
    t.setToken(buf, buf + 4);
    EXPECT_EQ(std::string("a\0\365b", 4), t.toString());
    t.setToken(buf + 2, buf + 2);
    EXPECT_EQ("", t.toString());

    t.setUttID(buf + 2, buf + 4);
    buf[2] = 'z';  // the identifier is a copy
    EXPECT_EQ("\365b", t.getUttID());
    t.countersNextUtt();
    EXPECT_EQ("\365b", t.getUttID());
    t.setUttID(buf, buf);
    EXPECT_EQ("", t.getUttID());

    t.setPau(true);
    EXPECT_TRUE(t.isPau());
    t.reset();
    EXPECT_FALSE(t.isPau());
    EXPECT_EQ("", t.toString());
}

TEST(UtteranceAssembly, Sentences) {
    const Sentence cases[] = {
        {{"Tere", "."}, {false, true}, "[pau] Tere . [pau]", "pau tere - pau"},
        {{"Tere", ",", "kallis", "!"},
         {false, false, false, true},
         "[pau] Tere , | [pau] kallis ! [pau]",
         "pau tere - pau kallis ! pau"},
        {{"Vaata", ":", "kass", "?"},
         {false, false, false, true},
         "[pau] Vaata : | [pau] kass ? [pau]",
         "pau vaata : pau kass ? pau"},
        {{",", "tere"}, {false, false}, "[pau] , | [pau] tere", "pau - pau tere"},
        {{"."}, {true}, "[pau] . [pau]", "pau - pau"},
        {{"TERE", "\xD5UN", "12", ";", "."},
         {false, false, false, false, true},
         "[pau] TERE \xD5UN 12 ; . [pau]",
         "pau tere \xF5un 12 ; - pau"},
        // Only exact whole texts count as marks.
        {{"..", ",,", "!?"}, {false, false, false}, "[pau] .. ,, !?", "pau .. ,, !?"},
    };
    for (const Sentence& c : cases) {
        Utterance u{&Nivo_tts::getAna()};
        for (size_t i = 0; i < c.input.size(); ++i) {
            Scanned t(c.input[i]);
            EXPECT_EQ(c.ends[i], u.addToken(*t)) << c.input[i];
        }
        EXPECT_EQ(c.tokens, tokens(u));
        EXPECT_EQ(c.words, words(u));
    }
}

TEST(UtteranceAssembly, WordsOfNonLettersHaveNoSyllables) {
    Utterance u{&Nivo_tts::getAna()};
    Scanned tere("Tere"), bang("!");
    u.addToken(*tere);
    u.addToken(*bang);
    TreeElm* phrase = u.getFirstChild();
    TreeElm* teretok = phrase->getFirstChild()->getNext();
    TreeElm* bangtok = teretok->getNext();
    EXPECT_EQ("te", teretok->getFirstChild()->getFirstChild()->toString());
    ASSERT_NE(nullptr, bangtok->getFirstChild());
    EXPECT_EQ("!", bangtok->getFirstChild()->toString());
    EXPECT_EQ(nullptr, bangtok->getFirstChild()->getFirstChild());
}

TEST(UtteranceAssembly, PauseFlaggedRecord) {
    Scanned tere("Tere"), comma(",");
    (*tere).setPau(true);
    Token t(*tere, &Nivo_tts::getAna());
    EXPECT_EQ("pau", t.toString());
    EXPECT_FALSE(t.getPrintable());
    ASSERT_NE(nullptr, t.getFirstChild());
    EXPECT_EQ(t.getFirstChild(), t.getLastChild());
    EXPECT_EQ("pau", t.getFirstChild()->toString());

    // The "," and "." checks come first.
    (*comma).setPau(true);
    Token c(*comma, &Nivo_tts::getAna());
    EXPECT_EQ(",", c.toString());
    EXPECT_TRUE(c.getPrintable());
    EXPECT_EQ(nullptr, c.getFirstChild());

    Token plain;
    EXPECT_EQ("", plain.toString());
    EXPECT_TRUE(plain.getPrintable());
    plain.setPrintable(false);
    EXPECT_FALSE(plain.getPrintable());
}

TEST(UtteranceAssembly, Texts) {
    Utterance u{&Nivo_tts::getAna()};
    Scanned tere("Tere"), comma(",");
    u.addToken(*tere);
    u.addToken(*comma);
    EXPECT_EQ("Tere , ", u.getFirstChild()->toString());
    EXPECT_EQ("", u.getLastChild()->toString());
    EXPECT_EQ("Tere ,   ", u.toString());  // the new phrase shows nothing but its space

    Utterance single{&Nivo_tts::getAna()};
    Scanned tere2("Tere"), comma2(",");
    Phrase* r = new Phrase();
    single.addChild(r);
    r->addToken(*tere2, &Nivo_tts::getAna());
    r->addToken(*comma2, &Nivo_tts::getAna());
    EXPECT_EQ("Tere ,  ", single.toString());
    Phrase fresh;
    EXPECT_EQ("", fresh.toString());
    EXPECT_EQ("", Utterance(&Nivo_tts::getAna()).toString());
}

TEST(UtteranceAssembly, IdentifierAndNumberFromFirstTokenOnly) {
    Utterance u{&Nivo_tts::getAna()};
    EXPECT_EQ("", u.igetUttID());
    Scanned first("Tere", "id1", 2), second("kallis", "id2", 3), dot(".", "id3", 4);
    u.addToken(*first);
    u.addToken(*second);
    EXPECT_TRUE(u.addToken(*dot));
    EXPECT_EQ("id1", u.igetUttID());
    EXPECT_EQ(2, u.igetUttNum());

    // Emptied for the next sentence, the utterance takes them afresh.
    u.deleteAllChildren();
    EXPECT_EQ(nullptr, u.getFirstChild());
    EXPECT_EQ("id1", u.igetUttID());
    u.addToken(*second);
    EXPECT_EQ("id2", u.igetUttID());
    EXPECT_EQ(3, u.igetUttNum());
    EXPECT_EQ("[pau] kallis", tokens(u));
}

TEST(UtteranceAssembly, EndSentenceWithoutEndMark) {
    Utterance u{&Nivo_tts::getAna()};
    EXPECT_FALSE(u.endSentence());
    EXPECT_EQ(nullptr, u.getFirstChild());

    Scanned tere("Tere"), comma(",");
    u.addToken(*tere);
    EXPECT_TRUE(u.endSentence());
    EXPECT_EQ("[pau] Tere [pau]", tokens(u));
    EXPECT_EQ(4, u.igetNumberOfSyllables());  // pau te re pau

    // A sentence ending in "," closes in its empty last phrase.
    Utterance v{&Nivo_tts::getAna()};
    v.addToken(*tere);
    v.addToken(*comma);
    EXPECT_TRUE(v.endSentence());
    EXPECT_EQ("[pau] Tere , | [pau] [pau]", tokens(v));
}

namespace {

// n tokens "t0 t1 ..." given to u; the texts in positions of `commas` are ","
// instead.  Returns the results of every addToken.
std::vector<bool> feed(Utterance& u, int n, const std::vector<int>& commas = {}, const std::string& id = "") {
    std::vector<bool> ends;
    for (int i = 0; i < n; ++i) {
        const bool comma = std::find(commas.begin(), commas.end(), i) != commas.end();
        Scanned t(comma ? "," : "t" + std::to_string(i), id);
        ends.push_back(u.addToken(*t));
    }
    return ends;
}

std::string run(int from, int to) {
    std::string out;
    for (int i = from; i < to; ++i) out += " t" + std::to_string(i);
    return out;
}

}  // namespace

TEST(UtteranceAssembly, TokenLimit) {
    const struct {
        int tokens;
        std::vector<int> commas;
        size_t endsAt;  // index of the token that ended the sentence, or tokens when none did
        std::string tree;
    } cases[] = {
        {79, {}, 79, "[pau]" + run(0, 79)},
        {80, {}, 79, "[pau]" + run(0, 80) + " . [pau]"},
        // A comma that leaves 10 tokens and more is where the sentence ends.
        {80, {9}, 79, "[pau]" + run(0, 9) + " , | [pau] . [pau]"},
        {80, {9, 40}, 79, "[pau]" + run(0, 9) + " , |" + " [pau]" + run(10, 40) + " , | [pau] . [pau]"},
        {80, {79}, 79, "[pau]" + run(0, 79) + " , | [pau] . [pau]"},
        // One that leaves fewer is no use.
        {80, {8}, 79, "[pau]" + run(0, 8) + " , | [pau]" + run(9, 80) + " . [pau]"},
    };
    for (const auto& c : cases) {
        Utterance u{&Nivo_tts::getAna()};
        const std::vector<bool> ends = feed(u, c.tokens, c.commas);
        size_t endsAt = std::find(ends.begin(), ends.end(), true) - ends.begin();
        EXPECT_EQ(endsAt, c.endsAt) << c.tokens;
        EXPECT_EQ(tokens(u), c.tree) << c.tokens;
    }
}

TEST(UtteranceAssembly, TokensAfterTheCutBeginTheNextSentence) {
    Utterance u{&Nivo_tts::getAna()};
    feed(u, 20, {}, "a");
    feed(u, 1, {0}, "a");  // the 21st token is a comma
    feed(u, 30, {}, "b");  // a mark came right after the comma
    Scanned x("x", "c"), y("y", "c", 1);
    u.addToken(*x);
    const std::vector<bool> ends = feed(u, 28, {}, "c");
    ASSERT_TRUE(ends.back());  // the 80th token
    EXPECT_EQ(std::vector<bool>(27, false), std::vector<bool>(ends.begin(), ends.end() - 1));
    EXPECT_EQ("[pau]" + run(0, 20) + " , | [pau] . [pau]", tokens(u));
    EXPECT_EQ("a", u.igetUttID());
    u.deleteAllChildren();
    // The next sentence is the 59 tokens after the comma, named as when they came.
    EXPECT_FALSE(u.addToken(*y));
    EXPECT_EQ("[pau]" + run(0, 30) + " x" + run(0, 28) + " y", tokens(u));
    EXPECT_EQ("b", u.igetUttID());
    EXPECT_EQ(1, u.igetUttNum());

    // Kept tokens left at the end of the input still make a sentence.
    Utterance v{&Nivo_tts::getAna()};
    feed(v, 15);
    feed(v, 1, {0});
    feed(v, 64);
    v.deleteAllChildren();
    EXPECT_TRUE(v.endSentence());
    EXPECT_EQ("[pau]" + run(0, 64) + " [pau]", tokens(v));
    v.deleteAllChildren();
    EXPECT_FALSE(v.endSentence());

    Utterance unlimited{&Nivo_tts::getAna()};
    unlimited.setTokenLimit(0);
    const std::vector<bool> none = feed(unlimited, 500);
    EXPECT_EQ(none, std::vector<bool>(500, false));
}
