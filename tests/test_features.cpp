// Feature queries on hand-built sentences: the words are given as analysed
// parts, so no dictionary is involved.
#include <gtest/gtest.h>

#include <string>

#include "LispAna.h"
#include "MToken.h"
#include "Phoneme.h"
#include "Phrase.h"
#include "Syllable.h"
#include "Token.h"
#include "Utterance.h"
#include "Word.h"
#include "nivo_tts.h"

namespace {

// Subtracted in the size expected of a word without syllables: 1 + 0 - 1000000 = -999999.
const int kNotMet = 1000000;

// A token holding one word node per given part, made without the analyser.
Token* tokenOf(const std::string& part) {
    Token* t = new Token();
    // The default stemData carries no analysis, which is why the part-of-speech, stress and accent
    // queries below expect "x" or -1.
    stemDataPair p(part, stemData());
    t->addChild(new Word(p));
    return t;
}

// Unlike tokenOf, this takes the phrase's own addToken path with the analyser. The two marks of
// the fixture add no word to the counts.
void addMark(Phrase* r, const char* mark) {
    // A local copy gives setToken the begin and end pointers it takes. Being declared before rec,
    // it outlives rec, so the range stays valid throughout.
    std::string text(mark);
    MToken rec;
    rec.setToken(&text[0], &text[0] + text.size());
    r->addToken(rec, &Nivo_tts::getAna());
}

// Yields null for a token without a word, so callers must know that the token has one.
Word* wordOf(TreeElm* token) {
    return static_cast<Word*>(token->getFirstChild());
}
// i counts from 0 and is not checked against the word's length: a larger i than the word has
// syllables would step through a null pointer.
Syllable* syllableOf(TreeElm* word, int i) {
    TreeElm* s = word->getFirstChild();
    while (i-- > 0) s = s->getNext();
    return static_cast<Syllable*>(s);
}
// Goes down first children to a leaf. The cast holds only if that leaf is a phoneme, so the
// leftmost branch must not end in a bare mark or a word without syllables.
Phoneme* first(TreeElm* e) {
    while (e->getFirstChild() != nullptr) e = e->getFirstChild();
    return static_cast<Phoneme*>(e);
}
// The mirror of first, with the same condition on the rightmost branch. That is why the tests ask
// for last(a): the phrase r1 ends in the "," token, which has no word below it.
Phoneme* last(TreeElm* e) {
    while (e->getLastChild() != nullptr) e = e->getLastChild();
    return static_cast<Phoneme*>(e);
}

// pause, "kala" (ka la), "," | pause, "raamatu" (raa ma tu), ".", pause
class Example : public ::testing::Test {
protected:
    void SetUp() override {
        // The opening pause is not added by hand: a phrase brings its own, which becomes its first
        // child.
        r1 = new Phrase();
        u.addChild(r1);
        a = tokenOf("kala");
        r1->addChild(a);
        addMark(r1, ",");
        r2 = new Phrase();
        u.addChild(r2);
        b = tokenOf("raamatu");
        r2->addChild(b);
        addMark(r2, ".");
        // Must come after both phrases are filled, since the closing pause belongs at the end of
        // r2. A failure here is fatal, so the test body is not run on a half-built tree.
        ASSERT_TRUE(u.endSentence());
    }
    // The pointers below lead into the tree under u and are set anew by SetUp for each test; the
    // fixture deletes none of them.
    Utterance u{&Nivo_tts::getAna()};
    Phrase *r1, *r2;
    Token *a, *b;
};

}  // namespace

TEST_F(Example, UtteranceAndPhraseSizes) {
    EXPECT_EQ(2, u.igetNumberOfPhrases());
    // Three pauses and two real words; "," and "." count for nothing.
    EXPECT_EQ(5, u.igetNumberOfWords());
    // Pause 1, kala 2, pause 1, raamatu 3, pause 1.
    EXPECT_EQ(8, u.igetNumberOfSyllables());
    EXPECT_EQ(2, r1->igetNumberOfWords());
    EXPECT_EQ(3, r1->igetNumberOfSyllables());
    EXPECT_EQ(3, r2->igetNumberOfWords());
    EXPECT_EQ(5, r2->igetNumberOfSyllables());
    // Queries about a neighbour answer in text, because "x" stands for a neighbour that does not
    // exist.
    EXPECT_EQ("x", r1->igetPreviousNumberOfSyllables());
    EXPECT_EQ("5", r1->igetNextNumberOfSyllables());
    EXPECT_EQ("x", r1->igetPreviousNumberOfWords());
    EXPECT_EQ("3", r1->igetNextNumberOfWords());
    EXPECT_EQ("3", r2->igetPreviousNumberOfSyllables());
    EXPECT_EQ("2", r2->igetPreviousNumberOfWords());
    EXPECT_EQ("x", r2->igetNextNumberOfSyllables());
    EXPECT_EQ("x", r2->igetNextNumberOfWords());
    EXPECT_EQ(0, r1->igetNumberOfPhrasesInUtteranceBefore());
    EXPECT_EQ(1, r1->igetNumberOfPhrasesInUtteranceAffter());
    EXPECT_EQ(1, r2->igetNumberOfPhrasesInUtteranceBefore());
    EXPECT_EQ(0, r2->igetNumberOfPhrasesInUtteranceAffter());
    EXPECT_EQ("x", r1->igetTOBI());
}

TEST_F(Example, WordQueries) {
    Word* A = wordOf(a);
    EXPECT_EQ(1, A->igetNumberOfWordssInPhraseBefore());
    EXPECT_EQ(0, A->igetNumberOfWordssInPhraseAffter());  // "," has no word
    EXPECT_EQ("1", A->igetPreviousNumberOfSyllables());
    // The next word is looked up across the phrase boundary: it is the pause opening r2, with one
    // syllable.
    EXPECT_EQ("1", A->igetNextNumberOfSyllables());
    EXPECT_EQ(2, A->igetNumberOfSyllables());
    Word* B = wordOf(b);
    EXPECT_EQ(1, B->igetNumberOfWordssInPhraseBefore());
    EXPECT_EQ(1, B->igetNumberOfWordssInPhraseAffter());

    Word* firstPause = wordOf(r1->getFirstChild());
    Word* lastPause = wordOf(r2->getLastChild());
    EXPECT_EQ("x", firstPause->igetPreviousNumberOfSyllables());
    EXPECT_EQ("2", firstPause->igetNextNumberOfSyllables());
    EXPECT_EQ("3", lastPause->igetPreviousNumberOfSyllables());
    EXPECT_EQ("x", lastPause->igetNextNumberOfSyllables());
    EXPECT_EQ(1, lastPause->igetNumberOfSyllables());

    // getLevelNext crosses from one phrase to the next, so this walk covers the pauses as well as
    // the real words.
    for (Word* w = firstPause; w != nullptr; w = static_cast<Word*>(w->getLevelNext())) {
        EXPECT_EQ("x", w->igetPOS());
        EXPECT_EQ("x", w->igetPreviousPOS());
        EXPECT_EQ("x", w->igetNextPOS());
        EXPECT_EQ(-1, w->igetNumberOfContentWordsInPhraseBefore());
        EXPECT_EQ(-1, w->igetNumberOfContentWordsInPhraseAffter());
        EXPECT_EQ(-1, w->igetNumberOfWordsSinceContentWordBefore());
        EXPECT_EQ(-1, w->igetNumberOfWordsSinceContentWordAffter());
    }
}

TEST_F(Example, SyllableQueries) {
    Syllable* ka = syllableOf(wordOf(a), 0);
    EXPECT_EQ("ka", ka->toString());
    // The pause counts as a syllable of the phrase: it stands before ka, and la after it.
    EXPECT_EQ(1, ka->igetNumberOfSyllablesInPhraseBefore());
    EXPECT_EQ(1, ka->igetNumberOfSyllablesInPhraseAffter());
    EXPECT_EQ(0, ka->igetNumberOfSyllablesInWordBefore());
    EXPECT_EQ(1, ka->igetNumberOfSyllablesInWordAffter());
    EXPECT_EQ(2, ka->igetNumberOfPhonemes());
    EXPECT_EQ("1", ka->igetPreviousNumberOfPhonemes());
    EXPECT_EQ("2", ka->igetNextNumberOfPhonemes());
    Syllable* ma = syllableOf(wordOf(b), 1);
    // Before ma come the pause and raa, after it tu and the closing pause.
    EXPECT_EQ(2, ma->igetNumberOfSyllablesInPhraseBefore());
    EXPECT_EQ(2, ma->igetNumberOfSyllablesInPhraseAffter());
    EXPECT_EQ(1, ma->igetNumberOfSyllablesInWordBefore());
    EXPECT_EQ(1, ma->igetNumberOfSyllablesInWordAffter());
    EXPECT_EQ("3", ma->igetPreviousNumberOfPhonemes());

    Syllable* firstPause = syllableOf(wordOf(r1->getFirstChild()), 0);
    int seen = 0;
    for (Syllable* s = firstPause; s != nullptr; s = static_cast<Syllable*>(s->getLevelNext())) {
        const bool isFirst = (s == firstPause);
        const bool isLast = (s->getLevelNext() == nullptr);
        // Two kinds of nothing are kept apart: "x" when there is no neighbouring syllable, "-1"
        // when there is one but it has no stress data.
        EXPECT_EQ(isFirst ? "x" : "-1", s->igetPreviousIsStressed());
        EXPECT_EQ(isFirst ? "x" : "-1", s->igetPreviousIsAccented());
        EXPECT_EQ(isLast ? "x" : "-1", s->igetNextIsStressed());
        EXPECT_EQ(isLast ? "x" : "-1", s->igetNextIsAccented());
        EXPECT_EQ("-1", s->igetIsStressed());
        EXPECT_EQ("-1", s->igetIsAccented());
        EXPECT_EQ("x", s->igetSyllableVocal());
        for (int v : {s->igetNumberOfStressedInPhraseBefore(), s->igetNumberOfStressedInPhraseAffter(),
                      s->igetNumberOfAccentedInPhraseBefore(), s->igetNumberOfAccentedInPhraseAffter(),
                      s->igetNumberOfSyllablesSinceStressedBefore(), s->igetNumberOfSyllablesSinceStressedAffter(),
                      s->igetNumberOfSyllablesSinceAccentedBefore(), s->igetNumberOfSyllablesSinceAccentedAffter()})
            EXPECT_EQ(-1, v);
        ++seen;
    }
    // Guards the loop itself: a walk that broke off early would otherwise pass with fewer
    // syllables checked.
    EXPECT_EQ(8, seen);
}

TEST_F(Example, PhonemeQueries) {
    Phoneme* k = first(a);
    EXPECT_EQ("k", k->igetCurrentPhoneme());
    EXPECT_EQ("pau", k->igetPreviousPhoneme());
    // Only the pause precedes k, so looking two back runs off the start of the utterance.
    EXPECT_EQ("x", k->igetPreviousPreviousPhoneme());
    EXPECT_EQ("a", k->igetNextPhoneme());
    EXPECT_EQ("l", k->igetNextNextPhoneme());
    EXPECT_EQ(0, k->igetNumberOfPhonemesInSyllableBefore());
    EXPECT_EQ(1, k->igetNumberOfPhonemesInSyllableAffter());

    Phoneme* pause = first(r1);
    EXPECT_TRUE(pause->getIsPau());
    EXPECT_TRUE(pause->getIsFirst());
    EXPECT_FALSE(pause->getIsLast());
    EXPECT_EQ(0, pause->igetNumberOfPhonemesInSyllableBefore());
    EXPECT_EQ(0, pause->igetNumberOfPhonemesInSyllableAffter());
    EXPECT_EQ("x", pause->igetPreviousPhoneme());

    Phoneme* lastOfA = last(a);
    EXPECT_EQ("pau", lastOfA->igetNextPhoneme());  // the pause opening phrase 2
    EXPECT_EQ("r", lastOfA->igetNextNextPhoneme());
    // Being last refers to the whole utterance: the final phoneme of a word inside it does not
    // qualify.
    EXPECT_FALSE(lastOfA->getIsLast());

    Phoneme* closing = last(&u);
    EXPECT_TRUE(closing->getIsLast());
    EXPECT_FALSE(closing->getIsFirst());
    EXPECT_EQ("x", closing->igetNextPhoneme());
    EXPECT_EQ("x", closing->igetNextNextPhoneme());
    EXPECT_EQ("u", closing->igetPreviousPhoneme());
    EXPECT_EQ("t", closing->igetPreviousPreviousPhoneme());

    // The middle phoneme of a three-phoneme syllable.
    Phoneme* a2 = static_cast<Phoneme*>(first(b)->getNext());
    EXPECT_EQ("a", a2->toString());
    EXPECT_EQ(1, a2->igetNumberOfPhonemesInSyllableBefore());
    EXPECT_EQ(1, a2->igetNumberOfPhonemesInSyllableAffter());

    int count = 0;
    for (TreeElm* p = pause; p != nullptr; p = p->getLevelNext()) ++count;
    EXPECT_EQ(14, count);  // pau k a l a pau r a a m a t u pau
}

TEST(FeatureEdges, SentenceOfAFullStopAlone) {
    Utterance u{&Nivo_tts::getAna()};
    std::string text(".");
    MToken rec;
    rec.setToken(&text[0], &text[0] + 1);
    // A true result means the token ended the sentence, so no call of endSentence is needed here.
    EXPECT_TRUE(u.addToken(rec));
    EXPECT_EQ(1, u.igetNumberOfPhrases());
    // Just the opening and the closing pause, since the full stop adds no word.
    EXPECT_EQ(2, u.igetNumberOfWords());
    EXPECT_EQ(2, u.igetNumberOfSyllables());
    Phrase* r = static_cast<Phrase*>(u.getFirstChild());
    EXPECT_EQ(0, r->igetNumberOfPhrasesInUtteranceBefore());
    EXPECT_EQ(0, r->igetNumberOfPhrasesInUtteranceAffter());
    Phoneme* p = first(&u);
    EXPECT_TRUE(p->getIsFirst());
    EXPECT_EQ("pau", p->igetNextPhoneme());
    EXPECT_EQ("x", p->igetNextNextPhoneme());
}

// pause, "kala", "!" (a word without syllables), pause
TEST(FeatureEdges, WordWithoutSyllables) {
    Utterance u{&Nivo_tts::getAna()};
    Phrase* r = new Phrase();
    u.addChild(r);
    Token* kala = tokenOf("kala");
    r->addChild(kala);
    // Built by tokenOf, not addMark, so that the mark does get a Word node, one with nothing below
    // it.
    Token* bang = tokenOf("!");
    r->addChild(bang);
    // With no end mark added, this call alone supplies the closing pause that the later lines
    // reach by getLastChild.
    u.endSentence();

    Word* w = wordOf(bang);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(nullptr, w->getFirstChild());
    const int size = 1 + 0 - kNotMet;
    EXPECT_EQ(size, w->igetNumberOfSyllables());
    // Both neighbours pass on the same odd number as text, with no special "x" for it.
    EXPECT_EQ(std::to_string(size), wordOf(kala)->igetNextNumberOfSyllables());
    EXPECT_EQ(std::to_string(size), wordOf(r->getLastChild())->igetPreviousNumberOfSyllables());
    // The literal pins the value, so changing kNotMet alone cannot shift the expectation
    // unnoticed.
    EXPECT_EQ("-999999", wordOf(kala)->igetNextNumberOfSyllables());
    // The other nodes are not affected.
    EXPECT_EQ(4, u.igetNumberOfWords());
    // Pause, ka, la, pause: the empty word adds no syllable, though it does count among the four
    // words.
    EXPECT_EQ(4, u.igetNumberOfSyllables());
    EXPECT_EQ(2, w->igetNumberOfWordssInPhraseBefore());
    EXPECT_EQ(1, w->igetNumberOfWordssInPhraseAffter());
    Syllable* la = syllableOf(wordOf(kala), 1);
    EXPECT_EQ("1", la->igetNextNumberOfPhonemes());  // the closing pause syllable
    // Phoneme neighbours also pass over the empty word, straight to the closing pause.
    EXPECT_EQ("pau", last(kala)->igetNextPhoneme());
}

TEST(FeatureEdges, WordWithoutSyllablesAtTheEdges) {
    // Nothing before the word: no last syllable to count to.
    Token alone;
    stemDataPair bang("!", stemData());
    Word* w = new Word(bang);
    alone.addChild(w);
    // The result is -43, not -999999: the number depends on where in the tree the search fails.
    EXPECT_EQ(-44 + 1, w->igetNumberOfSyllables());

    // Nothing after it: the forward descent runs out.
    Token t;
    stemDataPair kala("kala", stemData());
    t.addChild(new Word(kala));
    Word* after = new Word(bang);
    t.addChild(after);
    // Here kala stands before the empty word but nothing follows, which gives -14. The next line
    // expects the same number, as text, from kala's side.
    EXPECT_EQ(-15 + 1, after->igetNumberOfSyllables());
    EXPECT_EQ("-14", static_cast<Word*>(t.getFirstChild())->igetNextNumberOfSyllables());
}

TEST(FeatureEdges, SyllableOfOnePhoneme) {
    Word w;
    stemData sd;
    Syllable* e = new Syllable("e", sd, 0, 1, false);
    w.addChild(e);
    // The syllable's constructor has already made the phoneme from "e"; the test adds none.
    Phoneme* p = static_cast<Phoneme*>(e->getFirstChild());
    EXPECT_EQ(1, e->igetNumberOfPhonemes());
    EXPECT_EQ(0, p->igetNumberOfPhonemesInSyllableBefore());
    EXPECT_EQ(0, p->igetNumberOfPhonemesInSyllableAffter());
    // The word stands in no phrase, so its only syllable has no neighbour on either side.
    EXPECT_EQ("x", e->igetPreviousNumberOfPhonemes());
    EXPECT_EQ("x", e->igetNextNumberOfPhonemes());
}

TEST(FeatureEdges, UtteranceIdentifier) {
    Utterance u{&Nivo_tts::getAna()};
    std::string text("Tere"), id("lause7");
    MToken rec;
    rec.setToken(&text[0], &text[0] + text.size());
    rec.setUttID(&id[0], &id[0] + id.size());
    // "Tere" does not end the sentence, yet the identifier must be readable straight after this
    // call.
    u.addToken(rec);
    EXPECT_EQ("lause7", u.igetUttID());
    // The number is separate from the identifier: the 7 in "lause7" does not reach it.
    EXPECT_EQ(0, u.igetUttNum());
}
