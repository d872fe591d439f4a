#include "Tokenizer.h"

#include <cstring>
#include <iostream>

#include "InBuffer.h"
#include "MToken.h"
#include "PrintMan.h"
#include "Utterance.h"
#include "tokenMashine.h"

namespace {

// The machine's tokens go into the tree; marks rename the next sentences.
class TreeBuilder : public tokenMashine {
public:
    TreeBuilder(InBuffer* source, Utterance* utt, PrintMan* prt, std::ostream* trace)
        : source(source), utt(utt), prt(prt), trace(trace) {}

    /* finishSentence: prints and empties a sentence that the input left without an end mark */
    void finishSentence() {
        if (utt->endSentence()) nextSentence();
    }

    /* setStream: the working buffer's first byte is the source's byte at, for the tokens' spans */
    void setStream(const char* buffer, size_t at) {
        bufferStart = buffer;
        streamAt = at;
    }

protected:
    // Whether the end of the input completed the token does not matter to
    // the tree.
    void token(char* ts, char* te, bool) override {
        if (prt->isStopped()) return;  // a stopped request analyses nothing more
        if (trace != nullptr) {
            traceBytes(ts, te);
            trace->put('\n');
        }
        // No word has that many letters; a blob of them is spoken in pieces.
        for (; te - ts > Tokenizer::MAX_TOKEN_BYTES; ts += Tokenizer::MAX_TOKEN_BYTES)
            handOver(ts, ts + Tokenizer::MAX_TOKEN_BYTES);
        handOver(ts, te);
    }

    void mark(char* ts, char* f1, char* f2) override {
        if (trace != nullptr) {
            traceBytes(ts, f2 + 1);
            *trace << " -> M,(" << static_cast<int>(f2 - f1) << ") :";
            trace->write(f1, f2 - f1);
            trace->put('\n');
        }
        // A speech mark goes with the next token and leaves the identifier.
        if (f2 - f1 == 1 && *f1 == MToken::SPEECH_MARK)
            ++mToken.marksBefore;
        else
            mToken.setUttID(f1, f2);
    }

private:
    void handOver(char* ts, char* te) {
        mToken.setToken(ts, te);
        mToken.spanSource = source;
        mToken.spanFrom = streamAt + static_cast<size_t>(ts - bufferStart);
        mToken.spanTo = streamAt + static_cast<size_t>(te - bufferStart);
        const bool ended = utt->addToken(mToken);
        mToken.marksBefore = 0;
        if (ended) nextSentence();
    }

    // Bytes go out as they are: a mark may hold any byte, 0 included.
    void traceBytes(const char* from, const char* to) {
        *trace << "token(" << static_cast<int>(to - from) << ") :";
        trace->write(from, to - from);
    }

    void nextSentence() {
        prt->PrintTree(utt);
        utt->deleteAllChildren();
        mToken.countersNextUtt();
    }

    InBuffer* source;
    Utterance* utt;
    PrintMan* prt;
    std::ostream* trace;
    MToken mToken;
    const char* bufferStart = nullptr;  // the working buffer
    size_t streamAt = 0;                // the source's offset of its first byte
};

}  // namespace

int Tokenizer::tokenize(InBuffer* inBuffer, Utterance* utt, PrintMan* prt) {
    return tokenize(inBuffer, utt, prt, &std::cout);
}

int Tokenizer::tokenize(InBuffer* inBuffer, Utterance* utt, PrintMan* prt, std::ostream* trace) {
    char* inbuf = inBuffer->getBuffer();
    TreeBuilder machine(inBuffer, utt, prt, trace);
    const int inBufferSize = inBuffer->getBufferSize();
    if (inbuf == nullptr || inBufferSize <= 0) {
        // A source without a buffer cannot hold even one byte.
        inBuffer->pufferFullErrorHook();
        return -1;
    }
    int result = 1;
    int have = 0;
    size_t streamAt = 0;  // the source's offset of inbuf[0]
    machine.setStream(inbuf, streamAt);
    // Keeps the unfinished token, moved to the front so the whole buffer is
    // free for its continuation.
    auto keepPending = [&](char* pe) {
        char* ts = machine.pending();
        streamAt += static_cast<size_t>((ts == nullptr ? pe : ts) - inbuf);
        machine.setStream(inbuf, streamAt);
        if (ts == nullptr) {
            have = 0;
        } else {
            have = static_cast<int>(pe - ts);
            std::memmove(inbuf, ts, static_cast<size_t>(have));
            machine.moveTo(inbuf);
        }
    };
    for (;;) {
        if (have >= inBufferSize) {
            // A token as long as the buffer (a pasted blob, say) is skipped
            // to its end; the text after it is still spoken.  Said once per
            // scan: a flood of such tokens needs no flood of lines.
            if (result == 1) inBuffer->pufferFullErrorHook();
            result = -1;
            char* pe = inbuf + have;
            machine.dropPending(pe);
            keepPending(pe);
            if (have >= inBufferSize) {
                // Nothing could be let go (a buffer of one byte): start afresh.
                machine.restart();
                streamAt += static_cast<size_t>(have);
                machine.setStream(inbuf, streamAt);
                have = 0;
            }
        }
        char* p = inbuf + have;
        int len = inBuffer->readBuffer(p, inBufferSize - have);
        if (len < 0) len = 0;
        char* pe = p + len;
        const bool done = len == 0;
        machine.exec(p, pe, done ? pe : nullptr);
        keepPending(pe);
        if (done || prt->isStopped()) break;
    }
    machine.finishSentence();
    return result;
}
