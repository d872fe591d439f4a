#include "PrtLab.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "HTSEng.h"
#include "Phoneme.h"
#include "Phrase.h"
#include "Syllable.h"
#include "Token.h"
#include "Utterance.h"
#include "Word.h"

namespace {

// Levels of the sentence index, as the level distances count them.
const int kUtt = 0, kPhrase = Utterance::toPhrase, kWord = Utterance::toWord, kSyl = Utterance::toSyllable,
          kPhon = Utterance::toPhoneme;

// Builds one part of the line in a local buffer and hands it to its string
// in one piece: a part is a few dozen short fields, most of them a single
// digit, the fixed -1 or "x", and appending them one by one to the string
// cost more than computing them.
class PartWriter {
public:
    explicit PartWriter(std::string& out) : out(out) { out.clear(); }
    ~PartWriter() { flush(); }
    PartWriter(const PartWriter&) = delete;
    PartWriter& operator=(const PartWriter&) = delete;

    template <size_t N>
    PartWriter& operator<<(const char (&lit)[N]) {
        return put(lit, N - 1);
    }
    PartWriter& operator<<(char c) {
        if (len == sizeof buf) flush();
        buf[len++] = c;
        return *this;
    }
    PartWriter& operator<<(const std::string& s) { return put(s.data(), s.size()); }
    PartWriter& operator<<(int v) {
        if (static_cast<unsigned>(v) < 10) return *this << static_cast<char>('0' + v);
        if (sizeof buf - len < 12) flush();
        len = static_cast<size_t>(std::to_chars(buf + len, buf + sizeof buf, v).ptr - buf);
        return *this;
    }

private:
    PartWriter& put(const char* s, size_t n) {
        if (n > sizeof buf - len) {
            flush();
            if (n > sizeof buf) {
                out.append(s, n);
                return *this;
            }
        }
        std::memcpy(buf + len, s, n);
        len += n;
        return *this;
    }
    void flush() {
        out.append(buf, len);
        len = 0;
    }

    std::string& out;
    char buf[512];
    size_t len = 0;
};

// A neighbour's size field: node i's size k levels down, "x" when there is no node i.
struct Size {
    const SentenceIndex& index;
    int level, i, k;
};

PartWriter& operator<<(PartWriter& w, const Size& s) {
    if (s.index.at(s.level, s.i) == nullptr) return w << 'x';
    return w << s.index.size(s.level, s.i, s.k);
}

// The lines of a sentence share blocks of this size, reused from sentence to sentence.
const size_t kLineBlock = 64 * 1024;

}  // namespace

PrtLab::~PrtLab() {
    // No engine call here: a sentence still open at destruction is dropped,
    // and the engine may be gone already (a subclass's member, destroyed
    // first); its word clock starts afresh with the next binding anyway.
    dropLines();
}

void PrtLab::doOpenFile(Utterance* u) {
    doCloseFile();
    openSentenceFile(u, ".lab");
}

void PrtLab::doCloseFile() {
    if (HTSengine != nullptr) printLines();
    // Released even without an engine: lines collected before the engine
    // was unbound must not reach the next sentence.
    cleanLines();
    closeOutput();
    // The tree is emptied after the sentence; its nodes' addresses will be
    // reused by the next one.
    index.clear();
}

int PrtLab::locate(int level, TreeElm* e) {
    int i = index.find(level, e, expected[level]);
    if (i < 0) {
        // A hook called outside a print walk, or on another tree.
        TreeElm* root = e;
        while (root->getParent() != nullptr) root = root->getParent();
        index.build(root);
        i = index.find(level, e, expected[level]);
    }
    expected[level] = i + 1;
    return i;
}

void PrtLab::doUtterance(Utterance* u) {
    index.build(u);
    for (int& e : expected) e = 0;
    locate(kUtt, u);
    PartWriter(labTextU) << "/J:" << index.size(kUtt, 0, Utterance::toSyllable) << '+'
                         << index.size(kUtt, 0, Utterance::toWord) << '-' << index.size(kUtt, 0, Utterance::toPhrase);
    if (printUttToFile && isOpen()) {
        write(u->toString());
        write("\n", 1);
    }
}

void PrtLab::doPhrase(Phrase* r) {
    const int i = locate(kPhrase, r);
    PartWriter(labTextR) << "/G:" << Size{index, kPhrase, i - 1, Phrase::toSyllable} << '_'
                         << Size{index, kPhrase, i - 1, Phrase::toWord}
                         << "/H:" << index.size(kPhrase, i, Phrase::toSyllable) << '='
                         << index.size(kPhrase, i, Phrase::toWord) << '^'
                         << index.before(kPhrase, i, Phrase::toUtterance) << '='
                         << index.after(kPhrase, i, Phrase::toUtterance) << '|' << r->igetTOBI()
                         << "/I:" << Size{index, kPhrase, i + 1, Phrase::toSyllable} << '='
                         << Size{index, kPhrase, i + 1, Phrase::toWord};
}

void PrtLab::doToken(Token* t) {
    labTextT.clear();
    if (HTSengine != nullptr)
        for (int i = 0; i < t->getMarksBefore(); ++i) markLines.push_back(labs.size());
    // The token's first phoneme is the next line.
    if (WordClock* words = HTSengine != nullptr ? HTSengine->words() : nullptr)
        if (t->getPrintable() && t->getFirstChild() != nullptr) words->token(t->getSpan(), labs.size());
}

void PrtLab::doWord(Word* w) {
    const int i = locate(kWord, w);
    Word* prev = static_cast<Word*>(index.at(kWord, i - 1));
    Word* next = static_cast<Word*>(index.at(kWord, i + 1));
    PartWriter(labTextW) << "/D:" << (prev == nullptr ? std::string("x") : prev->igetPOS()) << '_'
                         << Size{index, kWord, i - 1, Word::toSyllable} << "/E:" << w->igetPOS() << '+'
                         << index.size(kWord, i, Word::toSyllable) << '@' << index.before(kWord, i, Word::toPhrase)
                         << '+' << index.after(kWord, i, Word::toPhrase) << '&'
                         << w->igetNumberOfContentWordsInPhraseBefore() << '+'
                         << w->igetNumberOfContentWordsInPhraseAffter() << '#'
                         << w->igetNumberOfWordsSinceContentWordBefore() << '+'
                         << w->igetNumberOfWordsSinceContentWordAffter()
                         << "/F:" << (next == nullptr ? std::string("x") : next->igetPOS()) << '_'
                         << Size{index, kWord, i + 1, Word::toSyllable};
}

void PrtLab::doSyllable(Syllable* s) {
    const int i = locate(kSyl, s);
    Syllable* prev = static_cast<Syllable*>(index.at(kSyl, i - 1));
    Syllable* next = static_cast<Syllable*>(index.at(kSyl, i + 1));
    PartWriter w(labTextS);
    w << "/A:" << (prev == nullptr ? std::string("x") : prev->igetIsStressed()) << '_'
      << (prev == nullptr ? std::string("x") : prev->igetIsAccented()) << '_'
      << Size{index, kSyl, i - 1, Syllable::toPhoneme};
    w << "/B:" << s->igetIsStressed() << '-' << s->igetIsAccented() << '-' << index.size(kSyl, i, Syllable::toPhoneme)
      << '@' << index.before(kSyl, i, Syllable::toWord) << '-' << index.after(kSyl, i, Syllable::toWord) << '&'
      << index.before(kSyl, i, Syllable::toPhrase) << '-' << index.after(kSyl, i, Syllable::toPhrase) << '#'
      << s->igetNumberOfStressedInPhraseBefore() << '-' << s->igetNumberOfStressedInPhraseAffter() << '$'
      << s->igetNumberOfAccentedInPhraseBefore() << '-' << s->igetNumberOfAccentedInPhraseAffter() << '!'
      << s->igetNumberOfSyllablesSinceStressedBefore() << '-' << s->igetNumberOfSyllablesSinceStressedAffter() << ';'
      << s->igetNumberOfSyllablesSinceAccentedBefore() << '-' << s->igetNumberOfSyllablesSinceAccentedAffter() << '|'
      << s->igetSyllableVocal();
    // The voice was trained with the current syllable's accent in c2, not
    // the next syllable's; it must stay that way.
    w << "/C:" << (next == nullptr ? std::string("x") : next->igetIsStressed()) << '+' << s->igetIsAccented() << '+'
      << Size{index, kSyl, i + 1, Syllable::toPhoneme};
}

void PrtLab::doPhoneme(Phoneme* p) {
    const int i = locate(kPhon, p);
    {
        PartWriter w(labTextP);
        const char seps[] = {'^', '-', '+', '='};
        for (int d = -2; d <= 2; ++d) {
            if (d > -2) w << seps[d + 1];
            const Phoneme* q = static_cast<const Phoneme*>(index.at(kPhon, i + d));
            if (q == nullptr)
                w << 'x';
            else
                w << q->getOutString();
        }
        w << '@' << index.before(kPhon, i, Phoneme::toSyllable) << '_' << index.after(kPhon, i, Phoneme::toSyllable);
    }
    printLine();
}

void PrtLab::setHTSeng(HTSEng* e) {
    HTSengine = e;
}

char* PrtLab::lineSpace(size_t n) {
    while (block < blocks.size() && used + n > blocks[block].size()) {
        ++block;
        used = 0;
    }
    if (block == blocks.size()) blocks.emplace_back(std::max(kLineBlock, n));
    char* p = blocks[block].data() + used;
    used += n;
    return p;
}

void PrtLab::printLine() {
    const std::string* parts[] = {&labTextP, &labTextS, &labTextW, &labTextT, &labTextR, &labTextU};
    size_t n = 1;
    for (const std::string* part : parts) n += part->size();
    char* line = lineSpace(n + 1);
    char* p = line;
    for (const std::string* part : parts) {
        std::memcpy(p, part->data(), part->size());
        p += part->size();
    }
    *p++ = '\n';
    *p = '\0';
    if (toFile) write(line, n);
    if (HTSengine != nullptr) labs.push_back(line);
}

void PrtLab::cleanLines() {
    if (WordClock* words = HTSengine != nullptr ? HTSengine->words() : nullptr) words->endSentence();
    dropLines();
}

void PrtLab::dropLines() {
    labs.clear();
    markLines.clear();
    block = 0;
    used = 0;
}

void PrtLab::printLines() {
    if (HTSengine != nullptr && !labs.empty()) HTSengine->synt(labs.data(), labs.size(), markLines);
}
