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
    /* doUtterance: the root */
    virtual void doUtterance(Utterance* u);
    /* doPhrase: each phrase */
    virtual void doPhrase(Phrase* r);
    /* doToken: each token */
    virtual void doToken(Token* t);
    /* doWord: each word */
    virtual void doWord(Word* w);
    /* doSyllable: each syllable */
    virtual void doSyllable(Syllable* s);
    /* doPhoneme: each phoneme */
    virtual void doPhoneme(Phoneme* p);

protected:
    /* idFitsFileName: whether an utterance id may name a file in the debug directory (no "/", no NUL byte) */
    static bool idFitsFileName(const std::string& id);
};

#endif
