#ifndef PRTDOT_H
#define PRTDOT_H

#include <string>

#include "CountCondition.h"
#include "PrtFile.h"

class TreeElm;

// Writes each sentence as a Graphviz graph, outDir + "lab" n ".dot", and
// renders it (iconv to UTF-8, then dot to PNG and an image map) when the
// sentence is finished.  Graph files are made as every debug file is (PrtFile).
class PrtDot : public PrtFile {
public:
    /* PrtDot: graph files go to outDir (ends in "/"), numbered from 1 */
    explicit PrtDot(const std::string& outDir);
    /* ~PrtDot: finishes and renders the last open graph */
    ~PrtDot() override;

    /* doOpenFile: finishes the previous graph, opens the next numbered file, writes the header */
    void doOpenFile(Utterance* u) override;
    /* doCloseFile: ends, closes, converts and renders the open graph; nothing when none is open */
    void doCloseFile() override;
    /* doUtterance: the root's node statement */
    void doUtterance(Utterance* u) override;
    /* doPhrase: node statement and edge from the utterance */
    void doPhrase(Phrase* r) override;
    /* doToken: node statement and edge from the phrase */
    void doToken(Token* t) override;
    /* doWord: node statement and edge from the token */
    void doWord(Word* w) override;
    /* doSyllable: node statement and edge from the word */
    void doSyllable(Syllable* s) override;
    /* doPhoneme: doublecircle node with its position in the word, and edge from the syllable */
    void doPhoneme(Phoneme* p) override;

protected:
    int num = 1;          /* number of the next graph file */
    std::string filename; /* current graph file name, without directory */
    CountCondition cc;    /* counting predicate of the position counts */

private:
    PrtDot(const PrtDot&) = delete;
    PrtDot& operator=(const PrtDot&) = delete;

    /* writeNode: the node statement of e, a node of level (0 the utterance .. 5 the phoneme), and below the utterance
     * the edge from its parent; extra goes between the label's closing quote and "]" */
    void writeNode(int level, TreeElm* e, const std::string& extra = "");
    /* render: converts the closed graph file to UTF-8 and draws it */
    void render(const std::string& path);
};

#endif
