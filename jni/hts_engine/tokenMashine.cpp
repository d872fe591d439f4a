#include "tokenMashine.h"

const unsigned char tokenMashine::byteClass[256] = {
    // Only ASCII and the twelve Estonian letters of Latin-9 (Š š Ž ž Ä Õ Ö Ü
    // ä õ ö ü) are letters; other high bytes, é and ß among them, separate.
    /* 0_ */ I, I, I, I, I, I, I, I, I, I, I, I, I, I, I, I,
    /* 1_ */ I, I, I, I, I, I, I, I, I, I, I, I, I, I, I, I,
    /* 2_ */ I, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P,
    /* 3_ */ D, D, D, D, D, D, D, D, D, D, P, P, P, P, P, P,
    /* 4_ */ P, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* 5_ */ L, L, L, L, L, L, L, L, L, L, L, P, P, P, P, P,
    /* 6_ */ P, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* 7_ */ L, L, L, L, L, L, L, L, L, L, L, P, P, P, P, I,
    /* 8_ */ I, I, I, I, I, I, I, I, I, I, I, I, I, I, I, I,
    /* 9_ */ I, I, I, I, I, I, I, I, I, I, I, I, I, I, I, I,
    /* A_ */ I, I, I, I, I, I, L, I, L, I, I, I, I, I, I, I,
    /* B_ */ I, I, I, I, L, I, I, I, L, I, I, I, I, I, I, I,
    /* C_ */ I, I, I, I, L, I, I, I, I, I, I, I, I, I, I, I,
    /* D_ */ I, I, I, I, I, L, L, I, I, I, I, I, L, I, I, I,
    /* E_ */ I, I, I, I, L, I, I, I, I, I, I, I, I, I, I, I,
    /* F_ */ I, I, I, I, I, L, L, I, I, I, I, I, L, I, I, I,
};

tokenMashine::tokenMashine() : cs(nivotokens_start), ts(nullptr), te(nullptr), f1(nullptr), skipping(false) {}

void tokenMashine::moveTo(char* to) {
    if (ts == nullptr) return;
    te = to + (te - ts);
    if (cs >= sMarkId && cs <= sMarkIdFull) f1 = to + (f1 - ts);
    ts = to;
}

void tokenMashine::restart() {
    cs = sStart;
    ts = te = f1 = nullptr;
    skipping = false;
}

void tokenMashine::dropPending(char* pe) {
    if (ts == nullptr) return;
    if (cs == sWord || cs == sNumber || cs == sNumPunct) {
        // Only the punctuation byte read ahead of a number's next group is
        // kept: it is scanned again if no digit follows.
        skipping = true;
        ts = te;
        return;
    }
    // A "#" and the bytes read ahead for a mark: "#" is a whole token.
    char* from = te;
    token(ts, te, false);
    restart();
    exec(from, pe, nullptr);
}

void tokenMashine::exec(char* p, char* pe, char* eof) {
    // Local copies: the token hooks are virtual calls, and keeping the
    // machine in registers between them is what makes one pass per byte cheap.
    int s = cs;
    char* t0 = ts;
    char* t1 = te;
    char* id = f1;

    // The longest match so far, [t0, t1), is the token; the scan goes on at
    // t1, so bytes read ahead for a number or a mark that did not complete
    // are scanned again.
    auto emitAndBackUp = [&]() {
        p = t1;
        if (skipping)
            skipping = false;
        else
            token(t0, t1, t1 == eof);
        t0 = nullptr;
        s = sStart;
    };

    for (;;) {
        if (p == pe) {
            if (pe != eof || s == sStart) break;
            // End of input: words, numbers and a lone "#" are complete; any
            // other pending token backs up, and its rest is scanned again.
            emitAndBackUp();
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(*p);
        const unsigned char k = byteClass[c];
        switch (s) {
            case sStart:
                if (k == I) {
                    ++p;
                } else {
                    t0 = p;
                    t1 = ++p;
                    if (k == L) {
                        s = sWord;
                    } else if (k == D) {
                        s = sNumber;
                    } else if (c == '#') {
                        s = sHash;
                    } else {
                        token(t0, t1, t1 == eof);
                        t0 = nullptr;
                    }
                }
                break;
            case sWord:
                if (k == L)
                    t1 = ++p;
                else
                    emitAndBackUp();
                break;
            case sNumber:
                if (k == D) {
                    t1 = ++p;
                } else if (k == P) {
                    ++p;
                    s = sNumPunct;
                } else {
                    emitAndBackUp();
                }
                break;
            case sNumPunct:
                if (k == D) {
                    t1 = ++p;
                    s = sNumber;
                } else {
                    emitAndBackUp();
                }
                break;
            case sHash:
                if (c == 'M') {
                    ++p;
                    s = sMarkM;
                } else {
                    emitAndBackUp();
                }
                break;
            case sMarkM:
                if (c == '#') {
                    ++p;
                    s = sMarkOpen;
                } else {
                    emitAndBackUp();
                }
                break;
            case sMarkOpen:
                if (c == '#') {
                    emitAndBackUp();
                } else {
                    id = p++;
                    s = sMarkId;
                }
                break;
            default:  // sMarkId .. sMarkIdFull
                if (c == '#') {
                    mark(t0, id, p);
                    ++p;
                    t0 = nullptr;
                    s = sStart;
                } else if (s < sMarkIdFull) {
                    ++p;
                    ++s;
                } else {
                    emitAndBackUp();
                }
                break;
        }
    }

    cs = s;
    // A token being skipped keeps none of its bytes, only the lookahead.
    ts = skipping ? t1 : t0;
    te = t1;
    f1 = id;
}
