#ifndef TOKENIZER_H
#define TOKENIZER_H

#include <iosfwd>

class InBuffer;
class Utterance;
class PrintMan;

// The front end's main loop: reads the input block by block, cuts it into
// tokens, builds the sentence tree token by token and has each finished
// sentence printed (and so spoken) before going on.  Each token keeps its place
// in the source's bytes, so its span of the caller's text can be asked of
// the source (InBuffer::span) while the sentence is spoken.
class Tokenizer {
public:
    /* MAX_TOKEN_BYTES: longest token handed to the tree; a longer word or number goes in pieces of this size, which
     * keeps every sentence within the tree's byte limit */
    static constexpr int MAX_TOKEN_BYTES = 40;

    /* tokenize: scans all of inBuffer into utt, printing each sentence with prt, tracing every token on standard
     * output; 1 when all of the input was scanned, -1 when tokens that filled the working buffer were skipped (the
     * rest of the input is still scanned); nothing is owned */
    static int tokenize(InBuffer* inBuffer, Utterance* utt, PrintMan* prt);
    /* tokenize: the same with the trace on trace (not owned); null: no trace at all */
    static int tokenize(InBuffer* inBuffer, Utterance* utt, PrintMan* prt, std::ostream* trace);
};

#endif
