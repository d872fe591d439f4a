#ifndef TOKENIZER_H
#define TOKENIZER_H

class InBuffer;
class Utterance;
class PrintMan;

// The front end's main loop: reads the input block by block, cuts it into
// tokens, builds the sentence tree token by token and has each finished
// sentence printed (and so spoken) before going on.
class Tokenizer {
public:
    /* tokenize: scans all of inBuffer into utt, printing each sentence with prt; 1 at end of input, -1 when one token
     * filled the working buffer; nothing is owned */
    static int tokenize(InBuffer* inBuffer, Utterance* utt, PrintMan* prt);
};

#endif
