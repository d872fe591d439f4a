#include "Syllabificator.h"

#include <cstring>
#include <string>

#include "Syllable.h"
#include "Word.h"

namespace {

enum ByteClass { kOther, kVowel, kConsonant };

ByteClass classOf(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
        case 'A':
        case 'E':
        case 'I':
        case 'O':
        case 'U':
        case 'a':
        case 'e':
        case 'i':
        case 'o':
        case 'u':
        case 0xC4:
        case 0xD5:
        case 0xD6:
        case 0xDC:  // Ä Õ Ö Ü
        case 0xE4:
        case 0xF5:
        case 0xF6:
        case 0xFC:  // ä õ ö ü
            return kVowel;
        case 0xA6:
        case 0xA8:
        case 0xB4:
        case 0xB8:  // Š š Ž ž
            return kConsonant;
        default:
            break;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return kConsonant;
    return kOther;
}

// The states of the machine; the error state needs no name, it just ends
// the scan.
enum State {
    st1,  // nothing read yet
    st2,  // onset consonants, no vowel yet
    st3,  // onset and one vowel
    st4   // onset, vowel and at least one more letter
};

}  // namespace

int Syllabificator::syllabify(const char* in, stemData& stIn, Word* word) {
    if (in == nullptr || word == nullptr) return 0;
    const char* p = in;
    const char* const pe = in + std::strlen(in);
    const char* const eof = pe;
    const char* ts = p;
    int act = 0;
    size_t syllCounter = 0;
    State cs = st1;

    auto emit = [&](const char* end, bool last) {
        ++syllCounter;
        word->addChild(new Syllable(std::string(ts, end), stIn, static_cast<size_t>(ts - in), syllCounter, last));
    };
    // Begins the next syllable at q.
    auto restart = [&](const char* q) {
        p = q;
        ts = q;
        cs = st1;
    };

    for (;;) {
        if (p == eof) {
            // st1 at the end means the previous syllable already took
            // everything (or the word is empty).
            if (cs != st1) emit(pe, true);
            return 0;
        }
        const ByteClass k = classOf(*p);
        switch (cs) {
            case st1:
                if (k == kOther) return 0;
                cs = (k == kVowel) ? st3 : st2;
                ++p;
                break;
            case st2:
                if (k == kOther) {
                    // A consonant before a non-letter closes the syllable
                    // through the consonant; the non-letter ends the scan just
                    // as it would at the start of a syllable.
                    emit(p, false);
                    return 0;
                }
                if (k == kVowel) cs = st3;
                ++p;
                break;
            case st3:
                if (k == kOther) {
                    emit(p, false);
                    restart(p);  // st1 stops at the non-letter
                    break;
                }
                act = (k == kVowel) ? 2 : 1;
                cs = st4;
                ++p;
                break;
            case st4:
                if (k == kConsonant) {
                    act = 1;
                    ++p;
                    break;
                }
                if (k == kOther && act == 1) {
                    emit(p, false);
                    return 0;
                }
                if (act == 1) {
                    // Only the last consonant of a cluster begins the next
                    // syllable.
                    emit(p - 1, false);
                    restart(p - 1);
                } else {
                    // Two vowels read, V1 V2, and the next byte b.  When b
                    // repeats V2 after an onset, V2 b is a long vowel and goes
                    // to the next syllable together (kaoo: ka-oo).
                    const char v1 = p[-2];
                    const char v2 = p[-1];
                    if (p - ts >= 3 && v1 != v2 && *p == v2) {
                        emit(p - 1, false);
                        restart(p - 1);
                    } else {
                        emit(p, false);
                        restart(p);
                    }
                }
                break;
        }
    }
}
