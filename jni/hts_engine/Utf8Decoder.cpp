/*
 * Decodes UTF-8 one byte at a time and hands each finished code point, or one marker for a broken
 * sequence, to a callback that writes bytes or code points, with or without spans. The half-read
 * sequence and the running offset live in the decoder, so a character may be split between calls
 * to decode. finish must come after the last block, with the same kind of output, to report a
 * character the end cut off. toLatin9 does all of this for a whole text, going through code points
 * when names are wanted.
 */
#include "Utf8Decoder.h"

#include "EttsGlobals.h"
#include "UnicodeReader.h"

namespace {

const char SKIPPED = static_cast<char>(0xA2);
const long BROKEN = -1;
const char32_t REPLACEMENT = 0xFFFD;

// What Java's conversion makes of a code point: its Latin-9 byte, or one the scanner skips.
char latin9Of(long c) {
    // The test above 0xFFFF comes before the cast, which would otherwise cut U+1F600 down to
    // U+F600.
    return c == BROKEN || c > 0xFFFF ? SKIPPED : cnv(static_cast<unsigned short>(c));
}

}  // namespace

void Utf8Decoder::invalid(long long at) {
    // Offsets only grow, so the first one stored is the lowest; -1 means none yet.
    if (invalidAt < 0) invalidAt = at;
}

template <class Emit>
void Utf8Decoder::run(const char* in, size_t n, Emit emit) {
    for (size_t i = 0; i < n; ++i, ++offset) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        if (need > 0) {
            // lo and hi are narrowed by some lead bytes for the first continuation byte only, so
            // they go back to 0x80..0xBF once it is taken. E2 82 AC builds cp as 0x2, 0x82,
            // 0x20AC.
            if (b >= lo && b <= hi) {
                cp = (cp << 6) | (b & 0x3F);
                lo = 0x80;
                hi = 0xBF;
                if (--need == 0) {
                    // A byte-order mark is only a mark at the start of the input.
                    if (cp == 0xFEFF && seqStart == 0) continue;
                    emit(static_cast<long>(cp), seqStart, offset + 1);
                }
                continue;
            }
            // The broken sequence counts as one bad character; this byte
            // starts afresh.
            need = 0;
            lo = 0x80;
            hi = 0xBF;
            invalid(seqStart);
            // The span stops before the current byte, which is then read as a possible lead: E2 82
            // 41 gives one broken mark for two bytes, then "A".
            emit(BROKEN, seqStart, offset);
        }
        seqStart = offset;
        if (b < 0x80) {
            emit(static_cast<long>(b), offset, offset + 1);
        } else if (b >= 0xC2 && b <= 0xDF) {
            // C0 and C1 are not accepted as leads, since they could only spell code points below
            // 0x80 in two bytes.
            need = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            cp = b & 0x0F;
            // E0 80..9F would spell code points below U+0800, and ED A0..BF the surrogates from
            // U+D800.
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            cp = b & 0x07;
            // F0 80..8F would stay below U+10000, and F4 90 would already be U+110000.
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            invalid(offset);
            emit(BROKEN, offset, offset + 1);
        }
    }
}

void Utf8Decoder::decode(const char* in, size_t n, std::string& out) {
    run(in, n, [&out](long c, long long, long long) { out += latin9Of(c); });
}

void Utf8Decoder::decode(const char* in, size_t n, std::string& out, SpanMap& spans) {
    run(in, n, [&out, &spans](long c, long long from, long long to) {
        out += latin9Of(c);
        // The last argument is true only when a single input byte gave this output byte; "é", two
        // bytes long, gets false.
        spans.add(1, static_cast<size_t>(from), static_cast<size_t>(to), to - from == 1);
    });
}

void Utf8Decoder::decode(const char* in, size_t n, std::u32string& out, std::vector<Span>& at) {
    run(in, n, [&out, &at](long c, long long from, long long to) {
        out += c == BROKEN ? REPLACEMENT : static_cast<char32_t>(c);
        at.push_back(Span{static_cast<size_t>(from), static_cast<size_t>(to)});
    });
}

void Utf8Decoder::decode(const char* in, size_t n, std::u32string& out) {
    run(in, n, [&out](long c, long long, long long) { out += c == BROKEN ? REPLACEMENT : static_cast<char32_t>(c); });
}

// Clears the pending sequence, so a second finish adds nothing. The range is reset too, as the
// lead byte may have narrowed it.
bool Utf8Decoder::cutOff() {
    if (need == 0) return false;
    need = 0;
    lo = 0x80;
    hi = 0xBF;
    invalid(seqStart);
    return true;
}

void Utf8Decoder::finish(std::string& out) {
    if (cutOff()) out += SKIPPED;
}

void Utf8Decoder::finish(std::u32string& out) {
    if (cutOff()) out += REPLACEMENT;
}

void Utf8Decoder::finish(std::string& out, SpanMap& spans) {
    if (!cutOff()) return;
    out += SKIPPED;
    // The span runs from the lead byte to the end of the input, however many bytes of the
    // character had arrived.
    spans.add(1, static_cast<size_t>(seqStart), static_cast<size_t>(offset), false);
}

void Utf8Decoder::finish(std::u32string& out, std::vector<Span>& at) {
    if (!cutOff()) return;
    out += REPLACEMENT;
    at.push_back(Span{static_cast<size_t>(seqStart), static_cast<size_t>(offset)});
}

long long Utf8Decoder::toLatin9(const char* in, size_t n, bool names, std::string& out) {
    Utf8Decoder decoder;
    if (names) {
        std::u32string cps;
        decoder.decode(in, n, cps);
        decoder.finish(cps);
        UnicodeReader::convert(cps.data(), cps.size(), out);
    } else {
        decoder.decode(in, n, out);
        decoder.finish(out);
    }
    // Asked only after finish, which is what records a character cut off at the end.
    return decoder.firstInvalid();
}

long long Utf8Decoder::toLatin9(const char* in, size_t n, bool names, std::string& out, SpanMap& spans) {
    Utf8Decoder decoder;
    if (names) {
        std::u32string cps;
        std::vector<Span> at;
        decoder.decode(in, n, cps, at);
        decoder.finish(cps, at);
        // at carries the input bytes of each code point, so the spans noted for the names still
        // count bytes of in, not code points.
        UnicodeReader::convert(cps.data(), cps.size(), at.data(), out, spans);
    } else {
        decoder.decode(in, n, out, spans);
        decoder.finish(out, spans);
    }
    return decoder.firstInvalid();
}
