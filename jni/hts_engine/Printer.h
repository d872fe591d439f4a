#ifndef PRINTER_H
#define PRINTER_H

#include <string>

class Utterance;
class Phrase;
class Token;
class Word;
class Syllable;
class Phoneme;

// A visitor shown every node of a finished sentence, one hook per level plus
// an open and a close per sentence.  Every hook does nothing here; a printer
// overrides the ones it needs.  The nodes are not owned by the printer.
class Printer {
public:
    virtual ~Printer() = default;
    /* doOpenFile: a sentence begins, before any node hook */
    virtual void doOpenFile(Utterance* u);
    /* doCloseFile: the sentence ends, after every node hook */
    virtual void doCloseFile();
    // The node hooks: one call per node of their level, before its children.
    virtual void doUtterance(Utterance* u);
    virtual void doPhrase(Phrase* r);
    virtual void doToken(Token* t);
    virtual void doWord(Word* w);
    virtual void doSyllable(Syllable* s);
    virtual void doPhoneme(Phoneme* p);

protected:
    /* idFitsFileName: whether an utterance id may name a file in the debug directory (no "/", no NUL byte) */
    static bool idFitsFileName(const std::string& id);
};

#endif
