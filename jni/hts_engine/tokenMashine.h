#ifndef TOKENMASHINE_H
#define TOKENMASHINE_H

// The nivotokens machine: a direct-coded longest-match automaton over
// Latin-9 bytes that cuts words, numbers, single punctuation bytes and
// utterance-identifier marks ("#M#" + 1 to 25 bytes + "#").  It keeps its
// state across blocks; the caller keeps the pending token's bytes in the
// buffer (from pending() on) and reports their new place with moveTo().
// What happens with a token is left to the subclass.
class tokenMashine {
public:
    static constexpr int nivotokens_start = 28;
    static constexpr int nivotokens_first_final = 28;
    static constexpr int nivotokens_error = -1;
    static constexpr int nivotokens_en_main = 28;

    // States by name.  2 to 26 hold a mark with 1 to 25 identifier bytes.
    static constexpr int sMarkM = 0;       /* "#M" */
    static constexpr int sMarkOpen = 1;    /* "#M#" */
    static constexpr int sMarkId = 2;      /* "#M#" + 1 identifier byte */
    static constexpr int sMarkIdFull = 26; /* "#M#" + 25 identifier bytes */
    static constexpr int sNumPunct = 27;   /* digits and one punctuation byte */
    static constexpr int sStart = nivotokens_start;
    static constexpr int sWord = 29;
    static constexpr int sHash = 30;
    static constexpr int sNumber = 31;

    /* ByteClass: letters, digits, printable ASCII punctuation, ignored bytes */
    enum ByteClass : unsigned char { L, D, P, I };
    /* byteClass: the class of every byte value */
    static const unsigned char byteClass[256];

    /* tokenMashine: start state, nothing pending */
    tokenMashine();
    virtual ~tokenMashine() = default;

    /* exec: runs the bytes [p, pe); eof == pe means no input follows and finishes every pending token */
    void exec(char* p, char* pe, char* eof);
    /* pending: first byte of the token not yet finished, null when none */
    char* pending() const { return ts; }
    /* moveTo: the pending token's bytes now start at to; every position into it is moved along */
    void moveTo(char* to);
    /* state: the current state (sStart between tokens) */
    int state() const { return cs; }
    /* dropPending: gives up the pending token whose bytes reach pe: a word or number is skipped to its end, however
     * far it goes, without being emitted; a "#" waiting for a mark is emitted and the bytes after it scanned again */
    void dropPending(char* pe);
    /* restart: start state, nothing pending, nothing being skipped */
    void restart();

protected:
    /* token: a token [ts, te), valid only during the call; last when it was ended by the end of input */
    virtual void token(char* ts, char* te, bool last) = 0;
    /* mark: an identifier mark from ts to its closing "#" at f2; the identifier is [f1, f2); valid only during the call
     */
    virtual void mark(char* ts, char* f1, char* f2) = 0;

private:
    int cs;
    char* ts;
    char* te;
    char* f1;
    bool skipping; /* the word or number being scanned was given up: its end emits nothing */
};

#endif
