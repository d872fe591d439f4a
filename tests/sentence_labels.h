#ifndef ETTS_SENTENCE_LABELS_H
#define ETTS_SENTENCE_LABELS_H

// The label lines the front end makes for each sentence of a text, as the
// engine gets them (without their line feed), for the benchmarks that drive
// the engine on them directly.

#include <string>
#include <vector>

#include "HTSEng.h"
#include "PrtLab.h"
#include "frontend_support.h"

namespace sentence_labels {

using Sentence = std::vector<std::string>;

// Keeps every sentence's lines instead of speaking them.
class KeepingPrtLab : public PrtLab {
public:
    void printLines() override {
        Sentence s;
        for (char* l : labs) {
            std::string line(l);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            s.push_back(line);
        }
        if (!s.empty()) sentences.push_back(s);
    }
    std::vector<Sentence> sentences;
};

/* of: the sentences of the Latin-9 text, normalized as requests are; the analyser must be loaded */
inline std::vector<Sentence> of(const std::string& text) {
    HTSEng unused;  // lines are kept only while an engine is bound; this one never speaks
    KeepingPrtLab lab;
    lab.setHTSeng(&unused);
    frontend_support::scanText(text, lab, true, nullptr);
    return lab.sentences;
}

/* Lines: a sentence as the engine's string array */
struct Lines {
    explicit Lines(Sentence l) : lines(std::move(l)) {
        for (auto& s : lines) ptrs.push_back(&s[0]);
    }
    Sentence lines;
    std::vector<char*> ptrs;
};

}  // namespace sentence_labels

#endif
