#include "NumberSpeller.h"

#include <cstring>

// Latin-9 as octal escapes: \374 ü (an octal escape never swallows the next letter).
namespace {

// The twelve forms a word of a number is written in; the other cases put an
// ending on the genitive (singular or plural).
enum Form { CNom, CGen, CPar, CPlNom, CPlGen, CPlPar, ONom, OGen, OPar, OPlNom, OPlGen, OPlPar, FORMS };

// Each row lists the twelve forms in the order of Form.
const char* const UNIT[10][FORMS] = {
    {"null", "nulli", "nulli", "nullid", "nullide", "nulle", "nullis", "nullinda", "nullindat", "nullindad",
     "nullindate", "nullindaid"},
    {"\374ks", "\374he", "\374ht", "\374hed", "\374htede", "\374htesid", "esimene", "esimese", "esimest", "esimesed",
     "esimeste", "esimesi"},
    {"kaks", "kahe", "kaht", "kahed", "kahtede", "kahtesid", "teine", "teise", "teist", "teised", "teiste", "teisi"},
    {"kolm", "kolme", "kolme", "kolmed", "kolmede", "kolmesid", "kolmas", "kolmanda", "kolmandat", "kolmandad",
     "kolmandate", "kolmandaid"},
    {"neli", "nelja", "nelja", "neljad", "neljade", "neljasid", "neljas", "neljanda", "neljandat", "neljandad",
     "neljandate", "neljandaid"},
    {"viis", "viie", "viit", "viied", "viite", "viisi", "viies", "viienda", "viiendat", "viiendad", "viiendate",
     "viiendaid"},
    {"kuus", "kuue", "kuut", "kuued", "kuute", "kuusi", "kuues", "kuuenda", "kuuendat", "kuuendad", "kuuendate",
     "kuuendaid"},
    {"seitse", "seitsme", "seitset", "seitsmed", "seitsmete", "seitsmeid", "seitsmes", "seitsmenda", "seitsmendat",
     "seitsmendad", "seitsmendate", "seitsmendaid"},
    {"kaheksa", "kaheksa", "kaheksat", "kaheksad", "kaheksate", "kaheksaid", "kaheksas", "kaheksanda", "kaheksandat",
     "kaheksandad", "kaheksandate", "kaheksandaid"},
    {"\374heksa", "\374heksa", "\374heksat", "\374heksad", "\374heksate", "\374heksaid", "\374heksas", "\374heksanda",
     "\374heksandat", "\374heksandad", "\374heksandate", "\374heksandaid"},
};
// 10 alone, and the tails of 11 to 19 and of 20, 30, ... 90 after their unit.
const char* const TEN[FORMS] = {"k\374mme",     "k\374mne",     "k\374mmet",     "k\374mned",
                                "k\374mnete",   "k\374mneid",   "k\374mnes",     "k\374mnenda",
                                "k\374mnendat", "k\374mnendad", "k\374mnendate", "k\374mnendaid"};
const char* const TEEN[FORMS] = {"teist",
                                 "teistk\374mne",
                                 "teist",
                                 "teistk\374mned",
                                 "teistk\374mnete",
                                 "teistk\374mneid",
                                 "teistk\374mnes",
                                 "teistk\374mnenda",
                                 "teistk\374mnendat",
                                 "teistk\374mnendad",
                                 "teistk\374mnendate",
                                 "teistk\374mnendaid"};
const char* const TENS[FORMS] = {"k\374mmend",   "k\374mne",     "k\374mmend",    "k\374mned",
                                 "k\374mnete",   "k\374mneid",   "k\374mnes",     "k\374mnenda",
                                 "k\374mnendat", "k\374mnendad", "k\374mnendate", "k\374mnendaid"};
const char* const HUNDRED[FORMS] = {"sada",  "saja",    "sadat",    "sajad",    "sadade",    "sadu",
                                    "sajas", "sajanda", "sajandat", "sajandad", "sajandate", "sajandaid"};
// Thousand, million, billion; the nominative after a multiplier is the
// partitive (kolm miljonit), alone it is the plain word.
const char* const SCALE_ALONE[3] = {"tuhat", "miljon", "miljard"};
const char* const SCALE[3][FORMS] = {
    {"tuhat", "tuhande", "tuhandet", "tuhanded", "tuhandete", "tuhandeid", "tuhandes", "tuhandenda", "tuhandendat",
     "tuhandendad", "tuhandendate", "tuhandendaid"},
    {"miljonit", "miljoni", "miljonit", "miljonid", "miljonite", "miljoneid", "miljones", "miljonenda", "miljonendat",
     "miljonendad", "miljonendate", "miljonendaid"},
    {"miljardit", "miljardi", "miljardit", "miljardid", "miljardite", "miljardeid", "miljardes", "miljardenda",
     "miljardendat", "miljardendad", "miljardendate", "miljardendaid"},
};
const uint64_t SCALE_VALUE[3] = {1000ULL, 1000000ULL, 1000000000ULL};

// The endings of the cases after the genitive stem, in the order of NumberSpeller::Case.
const char* const ENDINGS[NumberSpeller::CASES] = {"",  "",   "",   "sse", "s",  "st", "le",
                                                   "l", "lt", "ks", "ni",  "na", "ta", "ga"};

// After an ordinal's genitive stem: the plural forms that are no case ending
// on the plural stem (kolmandad, kolmandaid), and the plural stem's mark
// before an ending (kolmanda-te-l).
struct PluralMark {
    const char* written;
    NumberSpeller::Case which;
};
const PluralMark PLURAL_MARKS[] = {{"d", NumberSpeller::Nom}, {"id", NumberSpeller::Par}};
const char* const PLURAL_STEM = "te";

void space(std::string& out) {
    if (!out.empty() && out.back() != ' ') out += ' ';
}

// How one word of a number is written: its form and the ending after it.
struct Spelling {
    Form form;
    const char* ending;
    bool agrees; /* a multiplier before a scale word takes the same spelling (kahele tuhandele) */
};

// The form of the multiplier inside one word (the "kahe" of "kahek\374mnele").
Form innerForm(Form f) {
    return f == CNom || f == CPar ? f : CGen;
}

void spell(uint64_t n, Spelling last, Spelling inner, std::string& out);

// One part below a thousand, or a multiplied scale word.
void spellPart(int kind, int digit, uint64_t mult, int scale, Spelling s, std::string& out) {
    space(out);
    const Form in = innerForm(s.form);
    switch (kind) {
        case 0:
            out += UNIT[digit][s.form];
            break;
        case 1:
            out += TEN[s.form];
            break;
        case 2:
            out += UNIT[digit][in];
            out += TEEN[s.form];
            break;
        case 3:
            out += UNIT[digit][in];
            out += TENS[s.form];
            break;
        case 4:
            // 100 is "sada", not "\374kssada".
            if (digit > 1) out += UNIT[digit][in];
            out += HUNDRED[s.form];
            break;
        default:
            if (mult == 1) {
                out += s.form == CNom ? SCALE_ALONE[scale] : SCALE[scale][s.form];
            } else {
                // The multiplier agrees with a cardinal scale word (kahele tuhandele) and stands in the genitive
                // before an ordinal one (kahe tuhandendal) or in the last four cases; a plural takes the
                // singular multiplier.
                Spelling m = s;
                if (!s.agrees) m = Spelling{CGen, "", false};
                if (m.form >= CPlNom && m.form <= CPlPar) m.form = static_cast<Form>(m.form - 3);
                spell(mult, m, m, out);
                space(out);
                out += SCALE[scale][s.form];
            }
            break;
    }
    out += s.ending;
}

// Writes n (1 to MAX): every part spelled as inner, the last as last.
void spell(uint64_t n, Spelling last, Spelling inner, std::string& out) {
    struct Part {
        int kind;
        int digit;
        uint64_t mult;
        int scale;
    } parts[6];
    int count = 0;
    for (int s = 2; s >= 0; --s) {
        const uint64_t m = n / SCALE_VALUE[s] % 1000;
        if (m != 0) parts[count++] = Part{5, 0, m, s};
    }
    const int rest = static_cast<int>(n % 1000);
    if (rest >= 100) parts[count++] = Part{4, rest / 100, 0, 0};
    const int below = rest % 100;
    if (below == 10) {
        parts[count++] = Part{1, 0, 0, 0};
    } else if (below > 10 && below < 20) {
        parts[count++] = Part{2, below - 10, 0, 0};
    } else {
        if (below >= 20) parts[count++] = Part{3, below / 10, 0, 0};
        if (below % 10 != 0) parts[count++] = Part{0, below % 10, 0, 0};
    }
    for (int i = 0; i < count; ++i)
        spellPart(parts[i].kind, parts[i].digit, parts[i].mult, parts[i].scale, i + 1 == count ? last : inner, out);
}

// The form of a number's last word in case c.
Form formOf(NumberSpeller::Case c, bool plural, bool ordinal) {
    int f = c == NumberSpeller::Nom ? CNom : c == NumberSpeller::Par ? CPar : CGen;
    if (plural) f += 3;
    if (ordinal) f += 6;
    return static_cast<Form>(f);
}

void number(uint64_t n, NumberSpeller::Case c, bool plural, bool ordinal, std::string& out) {
    if (c < NumberSpeller::Nom || c >= NumberSpeller::CASES || n > NumberSpeller::MAX) return;
    const bool plainInner = ordinal || c >= NumberSpeller::Ter;
    const Spelling last{formOf(c, plural, ordinal), ENDINGS[c], !plainInner};
    if (n == 0) {
        spellPart(0, 0, 0, 0, last, out);
        return;
    }
    // An ordinal's other parts, and a cardinal's in the last four cases, stand in the plain genitive.
    spell(n, last, plainInner ? Spelling{CGen, "", false} : last, out);
}

}  // namespace

void NumberSpeller::cardinal(uint64_t n, std::string& out) {
    number(n, Nom, false, false, out);
}

void NumberSpeller::cardinal(uint64_t n, Case c, bool plural, std::string& out) {
    number(n, c, plural, false, out);
}

void NumberSpeller::ordinal(uint64_t n, Case c, bool plural, std::string& out) {
    number(n, c, plural, true, out);
}

bool NumberSpeller::fraction(uint64_t d, bool many, std::string& out) {
    if (d == 2) {
        space(out);
        out += many ? "teist" : "teine";
        return true;
    }
    std::string stem;
    ordinal(d, Gen, false, stem);
    // The part is the ordinal's genitive stem with -ik: kolmanda, kolmandik.
    if (d < 3 || stem.size() < 3 || stem.compare(stem.size() - 3, 3, "nda") != 0) return false;
    stem.back() = 'i';
    stem += many ? "kku" : "k";
    space(out);
    out += stem;
    return true;
}

const char* NumberSpeller::ending(Case c) {
    return c >= Nom && c < CASES ? ENDINGS[c] : "";
}

bool NumberSpeller::caseOf(const char* p, size_t n, Case& c) {
    if (n == 0) {
        c = Gen;
        return true;
    }
    if (n == 1 && *p == 't') {
        c = Par;
        return true;
    }
    for (int i = Ill; i < CASES; ++i) {
        if (std::strlen(ENDINGS[i]) == n && std::memcmp(ENDINGS[i], p, n) == 0) {
            c = static_cast<Case>(i);
            return true;
        }
    }
    return false;
}

bool NumberSpeller::ordinalEnding(uint64_t value, const char* p, size_t n, Case& c, bool& plural) {
    std::string stem;
    ordinal(value, Gen, false, stem);
    // The longest end of the stem that the written form begins with.
    size_t k = 0;
    for (size_t i = 2; i <= n && i <= stem.size() && i <= 4; ++i)
        if (std::memcmp(stem.data() + stem.size() - i, p, i) == 0) k = i;
    if (k == 0) return false;
    const char* x = p + k;
    const size_t m = n - k;
    for (const PluralMark& mark : PLURAL_MARKS) {
        if (std::strlen(mark.written) == m && std::memcmp(mark.written, x, m) == 0) {
            c = mark.which;
            plural = true;
            return true;
        }
    }
    const size_t t = std::strlen(PLURAL_STEM);
    if (m >= t && std::memcmp(x, PLURAL_STEM, t) == 0 && caseOf(x + t, m - t, c)) {
        plural = true;
        return true;
    }
    plural = false;
    return caseOf(x, m, c);
}

void NumberSpeller::digits(const char* b, const char* e, std::string& out) {
    for (const char* p = b; p < e; ++p) {
        if (*p < '0' || *p > '9') continue;
        space(out);
        out += UNIT[*p - '0'][CNom];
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
