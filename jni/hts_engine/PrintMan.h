#ifndef PRINTMAN_H
#define PRINTMAN_H

#include <functional>
#include <list>

#include "Printer.h"

class Utterance;
class Phrase;
class Token;
class Word;
class Syllable;
class Phoneme;

// Shows a finished sentence to every added printer: opens them, walks the
// tree once in pre-order calling every printer at every node, closes them.
// Holds plain pointers; owns neither the printers nor the tree.
class PrintMan {
public:
    /* PrintMan: no printers */
    PrintMan();
    virtual ~PrintMan() = default;

    /* addPrinter: appends p (not null, not owned, must outlive every PrintTree); duplicates allowed */
    void addPrinter(Printer* p);
    /* PrintTree: open, walk, close; nothing at all without printers or once stopped */
    void PrintTree(Utterance* u);
    /* setStopCheck: asked before every sentence; once it answers true the request is over (empty: never) */
    void setStopCheck(std::function<bool()> check) { stopCheck = std::move(check); }
    /* isStopped: the stop check's answer now; false without one */
    bool isStopped() const { return stopCheck && stopCheck(); }
    /* openFile: doOpenFile(u) on every printer in order */
    void openFile(Utterance* u);
    /* closeFile: doCloseFile() on every printer in order */
    void closeFile();

    /* PtUtterance..PtPhoneme: the walk of the subtree, every printer called at a node before any sees its children */
    void PtUtterance(Utterance* u);
    void PtPhrase(Phrase* r);
    void PtToken(Token* t);
    void PtWord(Word* w);
    void PtSyllable(Syllable* s);
    void PtPhoneme(Phoneme* p);

protected:
    std::list<Printer*> printers;
    std::function<bool()> stopCheck;

private:
    PrintMan(const PrintMan&) = delete;
    PrintMan& operator=(const PrintMan&) = delete;
};

#endif
