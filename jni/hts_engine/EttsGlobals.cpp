#include "EttsGlobals.h"

namespace {

// The 96 code points that ISO-8859-15 assigns to the bytes 0xA0..0xFF.  It is
// Latin-1 except for the eight bytes Latin-9 gave to the euro sign, Š š Ž ž,
// Œ œ and Ÿ.
std::unordered_map<unsigned short, char> makeToIso() {
    std::unordered_map<unsigned short, char> m;
    for (int b = 0xA0; b <= 0xFF; ++b) m[static_cast<unsigned short>(b)] = static_cast<char>(b);
    static const struct {
        unsigned short latin1;
        unsigned short latin9;
    } replaced[] = {
        {0x00A4, 0x20AC}, {0x00A6, 0x0160}, {0x00A8, 0x0161}, {0x00B4, 0x017D},
        {0x00B8, 0x017E}, {0x00BC, 0x0152}, {0x00BD, 0x0153}, {0x00BE, 0x0178},
    };
    for (const auto& r : replaced) {
        m.erase(r.latin1);
        m[r.latin9] = static_cast<char>(r.latin1);
    }
    return m;
}

}  // namespace

// Construction order matters: the facade first (its engine wrapper
// initialises an empty engine), then the conversion map, then the analyser.
// All three live in this one source, so the order is the definition order
// (across sources C++ leaves it open).
Nivo_tts etts;
const std::unordered_map<unsigned short, char> to_iso = makeToIso();
LispAna Nivo_tts::analyys;

char cnv(unsigned short sf) {
    if (sf < 0x80) return static_cast<char>(sf);
    auto it = to_iso.find(sf);
    if (it != to_iso.end()) return it->second;
    // Not in Latin-9 (C1 controls, the eight replaced Latin-1 characters,
    // anything beyond, each surrogate half): the cent sign, which the
    // scanner drops as a gap between tokens.
    return static_cast<char>(0xA2);
}

