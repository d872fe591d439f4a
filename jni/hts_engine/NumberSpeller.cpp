#include "NumberSpeller.h"

// Latin-9 as octal escapes: \374 ü (an octal escape never swallows the next letter).
namespace {

// The five forms a part of a number is written in.  In an ordinal every part
// but the last stands in the genitive: 24. "kahekümne neljas".
enum Form { Nom, Gen, OrdNom, OrdSg, OrdPl };

const char* const UNIT[5][10] = {
    {"null", "\374ks", "kaks", "kolm", "neli", "viis", "kuus", "seitse", "kaheksa", "\374heksa"},
    {"nulli", "\374he", "kahe", "kolme", "nelja", "viie", "kuue", "seitsme", "kaheksa", "\374heksa"},
    {"nullis", "esimene", "teine", "kolmas", "neljas", "viies", "kuues", "seitsmes", "kaheksas", "\374heksas"},
    {"nullinda", "esimese", "teise", "kolmanda", "neljanda", "viienda", "kuuenda", "seitsmenda", "kaheksanda",
     "\374heksanda"},
    {"nullindate", "esimeste", "teiste", "kolmandate", "neljandate", "viiendate", "kuuendate", "seitsmendate",
     "kaheksandate", "\374heksandate"},
};
// 10 alone, and the tail of 11 to 19 and of 20, 30, ... 90 after the unit.
const char* const TEN[5] = {"k\374mme", "k\374mne", "k\374mnes", "k\374mnenda", "k\374mnendate"};
const char* const TEEN[5] = {"teist", "teistk\374mne", "teistk\374mnes", "teistk\374mnenda", "teistk\374mnendate"};
const char* const TENS[5] = {"k\374mmend", "k\374mne", "k\374mnes", "k\374mnenda", "k\374mnendate"};
const char* const HUNDRED[5] = {"sada", "saja", "sajas", "sajanda", "sajandate"};
// Thousand, million, billion; above one the nominative is the partitive (kolm miljonit).
const char* const SCALE_ONE[3] = {"tuhat", "miljon", "miljard"};
const char* const SCALE[3][5] = {
    {"tuhat", "tuhande", "tuhandes", "tuhandenda", "tuhandendate"},
    {"miljonit", "miljoni", "miljones", "miljonenda", "miljonendate"},
    {"miljardit", "miljardi", "miljardes", "miljardenda", "miljardendate"},
};
const uint64_t SCALE_VALUE[3] = {1000ULL, 1000000ULL, 1000000000ULL};

void space(std::string& out) {
    if (!out.empty() && out.back() != ' ') out += ' ';
}

// One word of a number below 1000 that the written form keeps apart.
struct Part {
    enum Kind { Units, Ten, Teen, Tens, Hundreds, Scale } kind;
    int digit;      // the unit, or the multiplier of ten or hundred
    uint64_t mult;  // Scale: the multiplier (1 to 999)
    int scale;      // Scale: 0 thousand, 1 million, 2 billion
};

void spell(uint64_t n, Form last, std::string& out);

void spellPart(const Part& p, Form f, std::string& out) {
    space(out);
    // Compound parts stand in the genitive inside an ordinal or a genitive.
    const Form inner = f == Nom ? Nom : Gen;
    switch (p.kind) {
        case Part::Units:
            out += UNIT[f][p.digit];
            break;
        case Part::Ten:
            out += TEN[f];
            break;
        case Part::Teen:
            out += UNIT[inner][p.digit];
            out += TEEN[f];
            break;
        case Part::Tens:
            out += UNIT[inner][p.digit];
            out += TENS[f];
            break;
        case Part::Hundreds:
            // 100 is "sada", not "\374kssada".
            if (p.digit > 1) out += UNIT[inner][p.digit];
            out += HUNDRED[f];
            break;
        case Part::Scale:
            if (p.mult == 1) {
                out += f == Nom ? SCALE_ONE[p.scale] : SCALE[p.scale][f];
            } else {
                spell(p.mult, inner, out);
                space(out);
                out += SCALE[p.scale][f];
            }
            break;
    }
}

// Writes n (1 to MAX) with every part in the genitive (or nominative), the last in the form last.
void spell(uint64_t n, Form last, std::string& out) {
    Part parts[6];
    int count = 0;
    for (int s = 2; s >= 0; --s) {
        const uint64_t m = n / SCALE_VALUE[s] % 1000;
        if (m != 0) parts[count++] = Part{Part::Scale, 0, m, s};
    }
    const int rest = static_cast<int>(n % 1000);
    if (rest >= 100) parts[count++] = Part{Part::Hundreds, rest / 100, 0, 0};
    const int below = rest % 100;
    if (below == 10)
        parts[count++] = Part{Part::Ten, 0, 0, 0};
    else if (below > 10 && below < 20)
        parts[count++] = Part{Part::Teen, below - 10, 0, 0};
    else {
        if (below >= 20) parts[count++] = Part{Part::Tens, below / 10, 0, 0};
        if (below % 10 != 0) parts[count++] = Part{Part::Units, below % 10, 0, 0};
    }
    const Form inner = last == Nom ? Nom : Gen;
    for (int i = 0; i < count; ++i) spellPart(parts[i], i + 1 == count ? last : inner, out);
}

}  // namespace

void NumberSpeller::cardinal(uint64_t n, std::string& out) {
    if (n == 0) {
        space(out);
        out += UNIT[Nom][0];
    } else if (n <= MAX) {
        spell(n, Nom, out);
    }
}

void NumberSpeller::ordinal(uint64_t n, std::string& out, const char* suffix, bool plural) {
    const Form f = suffix == nullptr ? OrdNom : (plural ? OrdPl : OrdSg);
    if (n == 0) {
        space(out);
        out += UNIT[f][0];
    } else if (n <= MAX) {
        spell(n, f, out);
    } else {
        return;
    }
    if (suffix != nullptr) out += suffix;
}

void NumberSpeller::digits(const char* b, const char* e, std::string& out) {
    for (const char* p = b; p < e; ++p) {
        if (*p < '0' || *p > '9') continue;
        space(out);
        out += UNIT[Nom][*p - '0'];
    }
}

void NumberSpeller::amount(const char* b, const char* e, std::string& out) {
    uint64_t n = 0;
    if ((e - b > 1 && *b == '0') || !value(b, e, n))
        digits(b, e, out);
    else
        cardinal(n, out);
}

bool NumberSpeller::value(const char* b, const char* e, uint64_t& n) {
    if (b >= e || e - b > 12) return false;
    uint64_t v = 0;
    for (const char* p = b; p < e; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + static_cast<uint64_t>(*p - '0');
    }
    n = v;
    return true;
}
