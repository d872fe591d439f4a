#include "NormTable.h"

#include <array>
#include <cstring>

#include "ex_ctype.h"

// Texts are Latin-9 bytes written as octal escapes (an octal escape never
// swallows the letter after it, a hex one may):
//   \365 õ  \344 ä  \366 ö  \374 ü  \250 š  \270 ž  \325 Õ  \304 Ä  \326 Ö  \334 Ü
//   \244 €  \247 §  \260 °  \327 ×  \240 no-break space
namespace {

using F = NormTable::Flag;

struct ByteText {
    unsigned char c;
    const char* text;
};

// Separators inside web and mail addresses.
constexpr ByteText ADDRESS_MARKS[] = {
    {'.', "punkt"},  {'@', "\344t"},          {'/', "kaldkriips"}, {'-', "sidekriips"}, {'_', "alakriips"},
    {':', "koolon"}, {'?', "k\374sim\344rk"}, {'=', "v\365rdub"},  {'&', "ja"},
};

// Letter names: a letter spoken on its own, an acronym spelled, an address
// part without a vowel (www, ftp).
constexpr ByteText LETTER_NAMES[] = {
    {'a', "aa"},  {'b', "bee"},       {'c', "tsee"},      {'d', "dee"},       {'e', "ee"},        {'f', "ef"},
    {'g', "gee"}, {'h', "haa"},       {'i', "ii"},        {'j', "jott"},      {'k', "kaa"},       {'l', "ell"},
    {'m', "emm"}, {'n', "enn"},       {'o', "oo"},        {'p', "pee"},       {'q', "kuu"},       {'r', "err"},
    {'s', "ess"}, {0xA8, "\250aa"},   {'z', "zett"},      {0xB8, "\270ee"},   {'t', "tee"},       {'u', "uu"},
    {'v', "vee"}, {'w', "kaksisvee"}, {0xF5, "\365\365"}, {0xE4, "\344\344"}, {0xF6, "\366\366"}, {0xFC, "\374\374"},
    {'x', "iks"}, {'y', "igrek"},
};

// Inside an address "w" is said as in "www".
constexpr ByteText ADDRESS_LETTER_NAMES[] = {{'w', "vee"}};

// Letters outside the Estonian alphabet, spelled the Estonian way.  "c"
// depends on the next letter and is decided by the normalizer (k, ts).
constexpr ByteText FOREIGN[] = {
    {'q', "k"},     {'w', "v"},     {'x', "ks"},    {'y', "i"},     {'Q', "K"},   {'W', "V"},   {'X', "Ks"},
    {'Y', "I"},     {0xE9, "e"},    {0xE8, "e"},    {0xEA, "e"},    {0xEB, "e"},  {0xC9, "E"},  {0xC8, "E"},
    {0xCA, "E"},    {0xCB, "E"},    {0xE1, "a"},    {0xE0, "a"},    {0xE2, "a"},  {0xE3, "a"},  {0xC1, "A"},
    {0xC0, "A"},    {0xC2, "A"},    {0xC3, "A"},    {0xED, "i"},    {0xEC, "i"},  {0xEE, "i"},  {0xEF, "i"},
    {0xCD, "I"},    {0xCC, "I"},    {0xCE, "I"},    {0xCF, "I"},    {0xF3, "o"},  {0xF2, "o"},  {0xF4, "o"},
    {0xD3, "O"},    {0xD2, "O"},    {0xD4, "O"},    {0xFA, "u"},    {0xF9, "u"},  {0xFB, "u"},  {0xDA, "U"},
    {0xD9, "U"},    {0xDB, "U"},    {0xE7, "s"},    {0xC7, "S"},    {0xF1, "nj"}, {0xD1, "Nj"}, {0xDF, "ss"},
    {0xF8, "\366"}, {0xBD, "\366"}, {0xD8, "\326"}, {0xBC, "\326"}, {0xE5, "o"},  {0xC5, "O"},  {0xE6, "\344"},
    {0xC6, "\304"}, {0xFD, "i"},    {0xFF, "i"},    {0xDD, "I"},    {0xBE, "I"},  {0xF0, "d"},  {0xD0, "D"},
    {0xFE, "t"},    {0xDE, "T"},
};

const char* const MONTHS[12] = {"jaanuar", "veebruar", "m\344rts",  "aprill",   "mai",      "juuni",
                                "juuli",   "august",   "september", "oktoober", "november", "detsember"};

using N = NumberSpeller;

// The case of the word after an ordinal, told by its ending (a heuristic:
// the ordinal agrees with the noun).  A word without a listed ending leaves
// the ordinal in the nominative.  The abessive "-ta" is left out: far more
// words in "-ta" after an ordinal are partitives ("3. kohta").
// A plural ending needs three letters before it, so that "pudel" and "mudel" stay nominatives.
// ending, case, plural, only after a short vowel, letters before the ending
const NormCaseEnding ORDINAL_ENDINGS[] = {
    {"test", N::Ela, true, true, 3}, {"dest", N::Ela, true, true, 3},  {"tele", N::All, true, true, 3},
    {"dele", N::All, true, true, 3}, {"tega", N::Com, true, true, 3},  {"dega", N::Com, true, true, 3},
    {"tel", N::Ade, true, true, 3},  {"del", N::Ade, true, true, 3},   {"tes", N::Ine, true, true, 3},
    {"des", N::Ine, true, true, 3},  {"sse", N::Ill, false, false, 2}, {"ni", N::Ter, false, false, 2},
    {"na", N::Ess, false, false, 2}, {"ga", N::Com, false, false, 2},  {"st", N::Ela, false, false, 2},
    {"lt", N::Abl, false, false, 2}, {"le", N::All, false, false, 2},  {"ks", N::Tra, false, false, 2},
    {"l", N::Ade, false, true, 2},   {"s", N::Ine, false, true, 2},
};

// The fewer endings that tell the case after a cardinal.  After a cardinal
// the noun mostly stands in the partitive, and many partitives end in "-st"
// (inimest, last, meest) or "-ta" (kohta): only elatives in "-ast" and "-ist"
// with a longer stem (linnast, tunnist) are taken.
const NormCaseEnding CARDINAL_ENDINGS[] = {
    {"sse", N::Ill, false, false, 2}, {"ast", N::Ela, false, false, 3}, {"ist", N::Ela, false, false, 4},
    {"le", N::All, false, false, 2},  {"lt", N::Abl, false, false, 3},  {"ga", N::Com, false, false, 2},
    {"ni", N::Ter, false, false, 3},  {"ks", N::Tra, false, false, 3},  {"l", N::Ade, false, true, 2},
    {"s", N::Ine, false, true, 2},
};

// Nominatives ending in a vowel, kept apart from genitives after an ordinal
// ("2. aasta", "II maailmas\365da"); matched at the end of the word, so that
// compounds count.
const char* const VOWEL_NOMINATIVES[] = {"aasta", "osa",    "rida", "tase", "kuu",  "liiga", "s\365da",
                                         "ooria", "klasse", "nimi", "jagu", "maja", "pere",  "hooaja"};

// Nouns after which a number of four digits is a year written without its
// ordinal dot: "1980 aastal" is read as "1980. aastal".
const char* const YEAR_NOUNS[] = {"aasta"};

// Postpositions after a genitive: "seitsme p\344eva jooksul".
const char* const POSTPOSITIONS[] = {"p\344rast", "eest",         "jooksul", "j\344rel", "v\365rra",  "kaupa",
                                     "tagant",    "pikkune",      "pikkuse", "kestel",   "v\344ltel", "ajal",
                                     "asemel",    "ringis",       "paiku",   "ulatuses", "alguses",   "l\365pus",
                                     "keskel",    "kohta",        "vanune",  "vanuselt", "kaugusel",  "kaugusele",
                                     "v\365rdi",  "m\365\365dul", "sees",    "alguseks", "l\365puks"};

// Words that tell how the number after them is read; a "*" at the end
// matches any ending (telefoni, helistage).
struct WordClue {
    const char* word;
    unsigned clue;
};
const WordClue CLUES[] = {
    {"kell", NormTable::Kell},
    {"telefon*", NormTable::Phone},
    {"helista*", NormTable::Phone},
    {"versioon*", NormTable::Version},
    {"t\344nav", NormTable::Street},
    {"maantee", NormTable::Street},
    {"puiestee", NormTable::Street},
    {"p\365ik", NormTable::Street},
    {"tee", NormTable::Street | NormTable::NameOnly},
};

// Endings written after an acronym and its hyphen besides the case endings
// (SMS-i, MT\334-d, ETV-sid).
const char* const ACRONYM_ENDINGS[] = {"i", "d", "id", "de", "sid", "t", "il", "ile", "ilt", "is", "ist", "iga"};

const char* const TOP_LEVEL_DOMAINS[] = {"ee", "com", "org", "net", "eu",   "fi",  "lv",  "lt", "ru",
                                         "de", "uk",  "se",  "no",  "info", "gov", "edu", "io"};

constexpr std::array<const char*, 256> byteTable(const ByteText* list, size_t n) {
    std::array<const char*, 256> t{};
    for (size_t i = 0; i < n; ++i) t[list[i].c] = list[i].text;
    return t;
}

template <size_t N>
constexpr size_t count(const ByteText (&)[N]) {
    return N;
}

constexpr std::array<const char*, 256> ADDRESS_MARK_OF = byteTable(ADDRESS_MARKS, count(ADDRESS_MARKS));
constexpr std::array<const char*, 256> LETTER_NAME_OF = byteTable(LETTER_NAMES, count(LETTER_NAMES));
constexpr std::array<const char*, 256> ADDRESS_LETTER_NAME_OF =
    byteTable(ADDRESS_LETTER_NAMES, count(ADDRESS_LETTER_NAMES));
constexpr std::array<const char*, 256> FOREIGN_OF = byteTable(FOREIGN, count(FOREIGN));

// The letters the normalizer reads words of: ASCII, the Estonian letters of
// Latin-9, and the foreign letters it spells the Estonian way.  A table,
// because every byte of every word is looked up.
constexpr std::array<unsigned char, 256> letterClassTable() {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool up = (c >= 'A' && c <= 'Z') || c == 0xA6 || c == 0xB4 || c == 0xBC || c == 0xBE ||
                        (c >= 0xC0 && c <= 0xDE && c != 0xD7);
        const bool lo = (c >= 'a' && c <= 'z') || c == 0xA8 || c == 0xB8 || c == 0xBD || (c >= 0xDF && c != 0xF7);
        const bool estonian = c == 0xA6 || c == 0xA8 || c == 0xB4 || c == 0xB8 || c == 0xC4 || c == 0xD5 || c == 0xD6 ||
                              c == 0xDC || c == 0xE4 || c == 0xF5 || c == 0xF6 || c == 0xFC;
        const int l = c | 0x20;
        const bool foreign = c >= 0x80 ? (up || lo) && !estonian
                                       : (up || lo) && (l == 'c' || l == 'q' || l == 'w' || l == 'x' || l == 'y');
        t[c] = static_cast<unsigned char>((up ? NormTable::Upper : 0) | (lo ? NormTable::Lower : 0) |
                                          (foreign ? NormTable::Foreign : 0));
    }
    return t;
}

}  // namespace

const std::array<unsigned char, 256> NormTable::letterClasses = letterClassTable();

const char* NormTable::addressMark(unsigned char c) {
    return ADDRESS_MARK_OF[c];
}

const char* NormTable::letterName(unsigned char c) {
    return LETTER_NAME_OF[c];
}

const char* NormTable::foreign(unsigned char c) {
    return FOREIGN_OF[c];
}

const char* NormTable::month(int m) {
    return m >= 1 && m <= 12 ? MONTHS[m - 1] : nullptr;
}

bool NormTable::isMonthName(const char* p, size_t n) {
    for (const char* m : MONTHS)
        if (std::strlen(m) == n && std::memcmp(m, p, n) == 0) return true;
    return false;
}

const NormCaseEnding* NormTable::caseEnding(const char* p, size_t n, bool afterCardinal) {
    static const char VOWELS[] = "aeiou\365\344\366\374";
    const NormCaseEnding* best = nullptr;
    size_t bestLen = 0;
    auto look = [&](const NormCaseEnding& c) {
        const size_t k = std::strlen(c.ending);
        if (k <= bestLen || n < k + c.minStem || std::memcmp(p + n - k, c.ending, k) != 0) return;
        // After a long vowel the word is mostly a nominative: kool, mees.
        if (c.afterVowel && (p[n - k - 1] == 0 || !std::strchr(VOWELS, p[n - k - 1]) || p[n - k - 2] == p[n - k - 1]))
            return;
        best = &c;
        bestLen = k;
    };
    if (afterCardinal) {
        for (const NormCaseEnding& c : CARDINAL_ENDINGS) look(c);
    } else {
        for (const NormCaseEnding& c : ORDINAL_ENDINGS) look(c);
    }
    return best;
}

namespace {

bool same(const char* word, const char* p, size_t n) {
    return std::strlen(word) == n && std::memcmp(word, p, n) == 0;
}

template <size_t N>
bool listed(const char* const (&list)[N], const char* p, size_t n) {
    for (const char* w : list)
        if (same(w, p, n)) return true;
    return false;
}

}  // namespace

bool NormTable::keepsNominative(const char* p, size_t n) {
    for (const char* w : VOWEL_NOMINATIVES) {
        const size_t k = std::strlen(w);
        if (k <= n && std::memcmp(w, p + n - k, k) == 0) return true;
    }
    return false;
}

bool NormTable::isYearNoun(const char* p, size_t n) {
    for (const char* w : YEAR_NOUNS) {
        const size_t k = std::strlen(w);
        if (k <= n && std::memcmp(w, p, k) == 0) return true;
    }
    return false;
}

bool NormTable::isPostposition(const char* p, size_t n) {
    return listed(POSTPOSITIONS, p, n);
}

unsigned NormTable::clue(const char* p, size_t n) {
    // Most words start with a letter no clue starts with, or have a length no clue has.
    struct Clues {
        std::array<bool, 256> first{};
        size_t length[sizeof CLUES / sizeof CLUES[0]] = {};
        bool prefix[sizeof CLUES / sizeof CLUES[0]] = {};
    };
    static const Clues INDEX = [] {
        Clues x;
        for (size_t i = 0; i < sizeof CLUES / sizeof CLUES[0]; ++i) {
            const size_t k = std::strlen(CLUES[i].word);
            x.first[static_cast<unsigned char>(CLUES[i].word[0])] = true;
            x.prefix[i] = CLUES[i].word[k - 1] == '*';
            x.length[i] = x.prefix[i] ? k - 1 : k;
        }
        return x;
    }();
    if (n == 0 || !INDEX.first[ex_ctype::iso15lower[static_cast<unsigned char>(*p)]]) return 0;
    for (size_t c = 0; c < sizeof CLUES / sizeof CLUES[0]; ++c) {
        const size_t m = INDEX.length[c];
        if (INDEX.prefix[c] ? n < m : n != m) continue;
        size_t i = 0;
        while (i < m &&
               ex_ctype::iso15lower[static_cast<unsigned char>(p[i])] == static_cast<unsigned char>(CLUES[c].word[i]))
            ++i;
        if (i == m) return CLUES[c].clue;
    }
    return 0;
}

bool NormTable::isAcronymEnding(const char* p, size_t n) {
    NumberSpeller::Case c = NumberSpeller::Nom;
    return listed(ACRONYM_ENDINGS, p, n) || (n > 0 && NumberSpeller::caseOf(p, n, c));
}

const char* NormTable::addressLetterName(unsigned char c) {
    return ADDRESS_LETTER_NAME_OF[c] ? ADDRESS_LETTER_NAME_OF[c] : LETTER_NAME_OF[c];
}

bool NormTable::isTopLevelDomain(const char* p, size_t n) {
    // Host names are read in any case: NETI.EE as neti.ee.
    auto same = [p, n](const char* d) {
        if (std::strlen(d) != n) return false;
        for (size_t i = 0; i < n; ++i)
            if (ex_ctype::iso15lower[static_cast<unsigned char>(p[i])] != static_cast<unsigned char>(d[i]))
                return false;
        return true;
    };
    for (const char* d : TOP_LEVEL_DOMAINS)
        if (same(d)) return true;
    return false;
}
