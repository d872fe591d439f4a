#include "Tokenizer.h"

#include <cstdio>
#include <cstring>

#include "InBuffer.h"
#include "MToken.h"
#include "PrintMan.h"
#include "Utterance.h"
#include "tokenMashine.h"

namespace {

// The machine's tokens go into the tree; marks rename the next sentences.
class TreeBuilder : public tokenMashine {
public:
    TreeBuilder(Utterance* utt, PrintMan* prt) : utt(utt), prt(prt) {}

    /* finishSentence: prints and empties a sentence that the input left without an end mark */
    void finishSentence() {
        if (utt->getFirstChild() == nullptr) return;
        utt->endSentence();
        nextSentence();
    }

protected:
    void token(char* ts, char* te, bool last) override {
        if (prt->isStopped()) return;  // a stopped request analyses nothing more
        mToken.countersFoundToken();
        trace(ts, te);
        std::fputc('\n', stdout);
        mToken.setToken(ts, te);
        mToken.setLast(last);
        if (utt->addToken(mToken)) nextSentence();
    }

    void mark(char* ts, char* f1, char* f2) override {
        mToken.countersFoundToken();
        trace(ts, f2 + 1);
        std::printf(" -> M,(%i) :", static_cast<int>(f2 - f1));
        std::fwrite(f1, 1, static_cast<size_t>(f2 - f1), stdout);
        std::fputc('\n', stdout);
        mToken.setUttID(f1, f2);
    }

private:
    // Bytes go out as they are: a mark may hold any byte, 0 included.
    static void trace(const char* from, const char* to) {
        std::printf("token(%i) :", static_cast<int>(to - from));
        std::fwrite(from, 1, static_cast<size_t>(to - from), stdout);
    }

    void nextSentence() {
        prt->PrintTree(utt);
        utt->deleteAllChildren();
        mToken.countersNextUtt();
    }

    Utterance* utt;
    PrintMan* prt;
    MToken mToken;
};

}  // namespace

int Tokenizer::tokenize(InBuffer* inBuffer, Utterance* utt, PrintMan* prt) {
    char* inbuf = inBuffer->getBuffer();
    TreeBuilder machine(utt, prt);
    const int inBufferSize = inBuffer->getBufferSize();
    int have = 0;
    for (;;) {
        const int space = inBufferSize - have;
        if (space <= 0) {
            // The pending token is dropped and the rest of the input unread;
            // the unfinished sentence is not spoken.
            inBuffer->pufferFullErrorHook();
            return -1;
        }
        char* p = inbuf + have;
        int len = inBuffer->readBuffer(p, space);
        if (len < 0) len = 0;
        char* pe = p + len;
        const bool done = len == 0;
        machine.exec(p, pe, done ? pe : nullptr);

        // Only the unfinished token survives into the next block, moved to
        // the front so the whole buffer is free for its continuation.
        char* ts = machine.pending();
        if (ts == nullptr) {
            have = 0;
        } else {
            have = static_cast<int>(pe - ts);
            std::memmove(inbuf, ts, static_cast<size_t>(have));
            machine.moveTo(inbuf);
        }
        if (done || prt->isStopped()) break;
    }
    machine.finishSentence();
    return 1;
}
