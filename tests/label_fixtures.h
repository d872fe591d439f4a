#ifndef ETTS_LABEL_FIXTURES_H
#define ETTS_LABEL_FIXTURES_H

// Label fixtures shared by the label tests and benchmarks (no GoogleTest):
// the Estonian corpus, long generated sentences, printers that keep what the
// label, mono label and sequence printers emit, and ReferenceLab, which builds
// the label line from the nodes' own walking queries, field by field, the way
// the label printer did before it read its numbers from a SentenceIndex.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HTSEng.h"
#include "Phoneme.h"
#include "Phrase.h"
#include "PrintMan.h"
#include "Printer.h"
#include "PrtLab.h"
#include "PrtMonoLab.h"
#include "PrtPhSeq.h"
#include "Syllable.h"
#include "Token.h"
#include "Tokenizer.h"
#include "Utterance.h"
#include "Word.h"
#include "ibString.h"
#include "nivo_tts.h"

namespace label_fixtures {

/* corpusPath: the Estonian corpus (Latin-9, one message per line) beside the benchmarks */
inline std::string corpusPath() {
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../bench/corpus_et.txt";
}

/* readAll: the file's bytes, empty when it cannot be read */
inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

/* corpusWords: the corpus's words of letters only, in order (a pool for generated sentences) */
inline std::vector<std::string> corpusWords(const std::string& corpus) {
    std::vector<std::string> words;
    std::string w;
    for (char c : corpus) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0xA0) {
            w += c;
        } else {
            if (w.size() >= 2) words.push_back(w);
            w.clear();
        }
    }
    return words;
}

/* longSentence: tokens of one sentence of about `bytes` bytes of text, words taken from `pool`
   from `start` on; a "," after every commaEvery-th word (none when 0), a number after every
   13th word (a word without syllables), ending in "." */
inline std::vector<std::string> longSentence(const std::vector<std::string>& pool, size_t bytes, size_t commaEvery,
                                             size_t start = 0) {
    std::vector<std::string> tokens;
    size_t size = 0;
    for (size_t i = 0; size < bytes && !pool.empty(); ++i) {
        const std::string& w = pool[(start + i) % pool.size()];
        tokens.push_back(w);
        size += w.size() + 1;
        if (i % 13 == 12) {
            tokens.push_back(std::to_string(1900 + i % 120));
            size += 5;
        }
        if (commaEvery != 0 && i % commaEvery == commaEvery - 1) {
            tokens.push_back(",");
            size += 2;
        }
    }
    tokens.push_back(".");
    return tokens;
}

/* fnv1a: 64-bit FNV-1a of the bytes, continuing from h */
inline uint64_t fnv1a(const std::string& s, uint64_t h = 14695981039346656037ull) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

/* SentenceLines: what one sentence gave each printer */
struct SentenceLines {
    std::vector<std::string> labels;  // full-context lines, line feeds kept
    std::string mono;                 // mono label lines, as the file would hold them
    std::string sequence;             // the sequence line without its line feed
    /* hash: one number over all three */
    uint64_t hash() const {
        uint64_t h = fnv1a(mono, fnv1a(sequence));
        for (const std::string& l : labels) h = fnv1a(l, h);
        return h;
    }
};

// The label printer as on the Java path, its lines counted and dropped
// instead of synthesized: what a benchmark of the printer should time.
class DroppingLab : public PrtLab {
public:
    /* DroppingLab: collects lines for an engine that is never asked */
    DroppingLab() { setHTSeng(&engine); }
    /* printLines: counts the sentence's lines */
    void printLines() override { lines += labs.size(); }
    size_t lines = 0; /* lines printed so far */

private:
    HTSEng engine;  // never asked
};

// The label printer's lines, kept per sentence instead of synthesized.
class KeepingLab : public PrtLab {
public:
    /* KeepingLab: each sentence's lines go to a new entry of out */
    explicit KeepingLab(std::vector<SentenceLines>& out) : out(out) { setHTSeng(&engine); }
    /* printLines: keeps the lines instead of handing them to the engine */
    void printLines() override {
        if (labs.empty()) return;  // the close before each open
        SentenceLines s;
        for (char* l : labs) s.labels.emplace_back(l);
        out.push_back(std::move(s));
    }

private:
    HTSEng engine;  // never asked: printLines keeps the lines instead
    std::vector<SentenceLines>& out;
};

// The mono label printer's lines, kept instead of written (file output stays off).
class KeepingMono : public PrtMonoLab {
public:
    /* printLine: adds the line to text */
    void printLine() override {
        text += labTextP;
        text += '\n';
    }
    std::string text; /* the current sentence's lines */
};

// The sequence printer's items, kept instead of written (file output stays off).
class KeepingSeq : public PrtPhSeq {
public:
    /* printLine: adds the item to text */
    void printLine() override { text += labTextP; }
    std::string text; /* the current sentence's id and items */
};

// Moves what the other two printers kept into the sentence the label printer
// finished; added last, so it runs after them.
class Collector : public Printer {
public:
    /* Collector: fills out's last sentence from the two printers */
    Collector(std::vector<SentenceLines>& out, KeepingMono& mono, KeepingSeq& seq) : out(out), mono(mono), seq(seq) {}
    /* doOpenFile: starts the two printers' texts */
    void doOpenFile(Utterance* u) override {
        mono.text.clear();
        seq.text = u->igetUttID();
    }
    /* doCloseFile: hands the texts to the sentence the label printer added */
    void doCloseFile() override {
        if (out.empty()) return;
        out.back().mono = mono.text;
        out.back().sequence = seq.text;
    }

private:
    std::vector<SentenceLines>& out;
    KeepingMono& mono;
    KeepingSeq& seq;
};

// Standard output is where the scanner traces every token; kept out of the
// way while a corpus runs through it.
class QuietStdout {
public:
    /* QuietStdout: standard output goes to /dev/null */
    QuietStdout() : saved(swapStdout(open("/dev/null", O_WRONLY))) {}
    /* ~QuietStdout: standard output goes where it went before */
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved < 0) return;
        dup2(saved, 1);
        close(saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    /* swapStdout: points standard output at fd (taken over) and returns a copy of what it was */
    static int swapStdout(int fd) {
        std::fflush(stdout);
        const int old = dup(1);
        if (fd < 0) return old;
        dup2(fd, 1);
        close(fd);
        return old;
    }
    int saved;
};

// The label printer and the keeping printers behind one print manager, with
// `extra` after them; every sentence shown to it lands in `sentences`.
struct KeepingPrinters {
    /* KeepingPrinters: the printers in order, extra (if any) last */
    explicit KeepingPrinters(Printer* extra = nullptr) {
        for (Printer* p : {static_cast<Printer*>(&lab), static_cast<Printer*>(&mono), static_cast<Printer*>(&seq),
                           static_cast<Printer*>(&collector), extra})
            if (p != nullptr) man.addPrinter(p);
    }
    std::vector<SentenceLines> sentences;      /* what every sentence gave */
    KeepingLab lab{sentences};                 /* the label printer */
    KeepingMono mono;                          /* the mono label printer */
    KeepingSeq seq;                            /* the sequence printer */
    Collector collector{sentences, mono, seq}; /* joins the three per sentence */
    PrintMan man;                              /* shows a sentence to them all */
};

/* printText: every sentence of the text (Latin-9) through the scanner, to the keeping printers and `extra` */
inline std::vector<SentenceLines> printText(const std::string& text, Printer* extra = nullptr) {
    KeepingPrinters printers(extra);
    Utterance utt{&Nivo_tts::getAna()};
    ibString in;
    in.setText(text);
    QuietStdout quiet;
    Tokenizer::tokenize(&in, &utt, &printers.man);
    return printers.sentences;
}

// The label line built from the nodes' walking queries, one query per field
// in line order: the reference the label printer's numbers must agree with.
class ReferenceLab : public Printer {
public:
    /* doOpenFile..doPhoneme: the parts of the line as the label printer builds them, one walking query per field */
    void doOpenFile(Utterance*) override { lines.clear(); }
    void doUtterance(Utterance* u) override {
        labTextU = join({{"/J:", num(u->igetNumberOfSyllables())},
                         {"+", num(u->igetNumberOfWords())},
                         {"-", num(u->igetNumberOfPhrases())}});
    }
    void doPhrase(Phrase* r) override {
        labTextR = join({{"/G:", r->igetPreviousNumberOfSyllables()},
                         {"_", r->igetPreviousNumberOfWords()},
                         {"/H:", num(r->igetNumberOfSyllables())},
                         {"=", num(r->igetNumberOfWords())},
                         {"^", num(r->igetNumberOfPhrasesInUtteranceBefore())},
                         {"=", num(r->igetNumberOfPhrasesInUtteranceAffter())},
                         {"|", r->igetTOBI()},
                         {"/I:", r->igetNextNumberOfSyllables()},
                         {"=", r->igetNextNumberOfWords()}});
    }
    void doWord(Word* w) override {
        labTextW = join({{"/D:", w->igetPreviousPOS()},
                         {"_", w->igetPreviousNumberOfSyllables()},
                         {"/E:", w->igetPOS()},
                         {"+", num(w->igetNumberOfSyllables())},
                         {"@", num(w->igetNumberOfWordssInPhraseBefore())},
                         {"+", num(w->igetNumberOfWordssInPhraseAffter())},
                         {"&", num(w->igetNumberOfContentWordsInPhraseBefore())},
                         {"+", num(w->igetNumberOfContentWordsInPhraseAffter())},
                         {"#", num(w->igetNumberOfWordsSinceContentWordBefore())},
                         {"+", num(w->igetNumberOfWordsSinceContentWordAffter())},
                         {"/F:", w->igetNextPOS()},
                         {"_", w->igetNextNumberOfSyllables()}});
    }
    void doSyllable(Syllable* s) override {
        labTextS = join({{"/A:", s->igetPreviousIsStressed()},
                         {"_", s->igetPreviousIsAccented()},
                         {"_", s->igetPreviousNumberOfPhonemes()},
                         {"/B:", s->igetIsStressed()},
                         {"-", s->igetIsAccented()},
                         {"-", num(s->igetNumberOfPhonemes())},
                         {"@", num(s->igetNumberOfSyllablesInWordBefore())},
                         {"-", num(s->igetNumberOfSyllablesInWordAffter())},
                         {"&", num(s->igetNumberOfSyllablesInPhraseBefore())},
                         {"-", num(s->igetNumberOfSyllablesInPhraseAffter())},
                         {"#", num(s->igetNumberOfStressedInPhraseBefore())},
                         {"-", num(s->igetNumberOfStressedInPhraseAffter())},
                         {"$", num(s->igetNumberOfAccentedInPhraseBefore())},
                         {"-", num(s->igetNumberOfAccentedInPhraseAffter())},
                         {"!", num(s->igetNumberOfSyllablesSinceStressedBefore())},
                         {"-", num(s->igetNumberOfSyllablesSinceStressedAffter())},
                         {";", num(s->igetNumberOfSyllablesSinceAccentedBefore())},
                         {"-", num(s->igetNumberOfSyllablesSinceAccentedAffter())},
                         {"|", s->igetSyllableVocal()},
                         {"/C:", s->igetNextIsStressed()},
                         {"+", s->igetIsAccented()},
                         {"+", s->igetNextNumberOfPhonemes()}});
    }
    void doPhoneme(Phoneme* p) override {
        const std::string l = join({{"", p->igetPreviousPreviousPhoneme()},
                                    {"^", p->igetPreviousPhoneme()},
                                    {"-", p->igetCurrentPhoneme()},
                                    {"+", p->igetNextPhoneme()},
                                    {"=", p->igetNextNextPhoneme()},
                                    {"@", num(p->igetNumberOfPhonemesInSyllableBefore())},
                                    {"_", num(p->igetNumberOfPhonemesInSyllableAffter())}});
        lines.push_back(l + labTextS + labTextW + labTextR + labTextU + "\n");
    }

    std::vector<std::string> lines;  // the current sentence's lines

private:
    static std::string num(int v) { return std::to_string(v); }
    /* join: each separator followed by its field, in order */
    static std::string join(std::initializer_list<std::pair<const char*, std::string>> fields) {
        std::string out;
        for (const auto& f : fields) out += f.first + f.second;
        return out;
    }
    std::string labTextU, labTextR, labTextW, labTextS;
};

// Keeps every sentence's ReferenceLab lines, to be put beside the label printer's.
class KeepingReference : public ReferenceLab {
public:
    /* doCloseFile: keeps the sentence's lines */
    void doCloseFile() override { sentences.push_back(lines); }
    std::vector<std::vector<std::string>> sentences; /* every sentence's lines */
};

}  // namespace label_fixtures

#endif
