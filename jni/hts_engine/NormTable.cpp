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

// Abbreviations and units.  To add one, add a line; the longest written form
// wins, so "km/h" is found before "km" and "min" before "m".
// written, one (nominative), many (partitive, units only), hundredth part (currency only), flags, genitive (units)
constexpr NormEntry ENTRIES[] = {
    // units after a number
    {"kg", "kilogramm", "kilogrammi", nullptr, nullptr, F::Unit | F::Exact, "kilogrammi"},
    {"g", "gramm", "grammi", nullptr, nullptr, F::Unit | F::Exact, "grammi"},
    {"mg", "milligramm", "milligrammi", nullptr, nullptr, F::Unit | F::Exact, "milligrammi"},
    {"km/h", "kilomeeter tunnis", "kilomeetrit tunnis", nullptr, nullptr, F::Unit | F::Exact, "kilomeetri tunnis"},
    {"m/s", "meeter sekundis", "meetrit sekundis", nullptr, nullptr, F::Unit | F::Exact, "meetri sekundis"},
    {"km", "kilomeeter", "kilomeetrit", nullptr, nullptr, F::Unit | F::Exact, "kilomeetri"},
    {"m", "meeter", "meetrit", nullptr, nullptr, F::Unit | F::Exact, "meetri"},
    {"cm", "sentimeeter", "sentimeetrit", nullptr, nullptr, F::Unit | F::Exact, "sentimeetri"},
    {"mm", "millimeeter", "millimeetrit", nullptr, nullptr, F::Unit | F::Exact, "millimeetri"},
    {"m\262", "ruutmeeter", "ruutmeetrit", nullptr, nullptr, F::Unit | F::Exact, "ruutmeetri"},
    {"m\263", "kuupmeeter", "kuupmeetrit", nullptr, nullptr, F::Unit | F::Exact, "kuupmeetri"},
    {"km\262", "ruutkilomeeter", "ruutkilomeetrit", nullptr, nullptr, F::Unit | F::Exact, "ruutkilomeetri"},
    {"cm\262", "ruutsentimeeter", "ruutsentimeetrit", nullptr, nullptr, F::Unit | F::Exact, "ruutsentimeetri"},
    {"cm\263", "kuupsentimeeter", "kuupsentimeetrit", nullptr, nullptr, F::Unit | F::Exact, "kuupsentimeetri"},
    {"l", "liiter", "liitrit", nullptr, nullptr, F::Unit | F::Exact, "liitri"},
    {"ml", "milliliiter", "milliliitrit", nullptr, nullptr, F::Unit | F::Exact, "milliliitri"},
    {"h", "tund", "tundi", nullptr, nullptr, F::Unit | F::Exact, "tunni"},
    {"min", "minut", "minutit", nullptr, nullptr, F::Unit | F::Exact, "minuti"},
    {"s", "sekund", "sekundit", nullptr, nullptr, F::Unit | F::Exact, "sekundi"},
    {"\260C", "kraad", "kraadi", nullptr, nullptr, F::Unit | F::Exact, "kraadi"},
    {"\260", "kraad", "kraadi", nullptr, nullptr, F::Unit | F::Exact, "kraadi"},
    {"%", "protsent", "protsenti", nullptr, nullptr, F::Unit | F::Exact, "protsendi"},
    {"x", "kord", "korda", nullptr, nullptr, F::Unit | F::Exact, "korra"},
    {"kB", "kilobait", "kilobaiti", nullptr, nullptr, F::Unit | F::Exact, "kilobaidi"},
    {"MB", "megabait", "megabaiti", nullptr, nullptr, F::Unit | F::Exact, "megabaidi"},
    {"GB", "gigabait", "gigabaiti", nullptr, nullptr, F::Unit | F::Exact, "gigabaidi"},
    {"TB", "terabait", "terabaiti", nullptr, nullptr, F::Unit | F::Exact, "terabaidi"},
    {"MB/s", "megabait sekundis", "megabaiti sekundis", nullptr, nullptr, F::Unit | F::Exact, "megabaidi sekundis"},
    {"\244", "euro", "eurot", "sent", "senti", F::Unit | F::Exact | F::Before, "euro"},
    {"EUR", "euro", "eurot", "sent", "senti", F::Unit | F::Exact, "euro"},
    {"$", "dollar", "dollarit", "sent", "senti", F::Unit | F::Exact | F::Before, "dollari"},
    {"\243", "nael", "naela", "penn", "penni", F::Unit | F::Exact | F::Before, "naela"},
    {"tk", "t\374kk", "t\374kki", nullptr, nullptr, F::Unit | F::Abbrev, "t\374ki"},
    {"tuh", "tuhat", "tuhat", nullptr, nullptr, F::Unit | F::Abbrev, "tuhande"},
    {"milj", "miljon", "miljonit", nullptr, nullptr, F::Unit | F::Abbrev, "miljoni"},
    {"mld", "miljard", "miljardit", nullptr, nullptr, F::Unit | F::Abbrev, "miljardi"},
    {"mlrd", "miljard", "miljardit", nullptr, nullptr, F::Unit | F::Abbrev, "miljardi"},
    {"mln", "miljon", "miljonit", nullptr, nullptr, F::Unit | F::Abbrev, "miljoni"},
    {"kr", "kroon", "krooni", "sent", "senti", F::Unit | F::Exact, "krooni"},
    {"kWh", "kilovatt-tund", "kilovatt-tundi", nullptr, nullptr, F::Unit | F::Exact, "kilovatt-tunni"},
    {"MWh", "megavatt-tund", "megavatt-tundi", nullptr, nullptr, F::Unit | F::Exact, "megavatt-tunni"},
    {"Wh", "vatt-tund", "vatt-tundi", nullptr, nullptr, F::Unit | F::Exact, "vatt-tunni"},
    {"kW", "kilovatt", "kilovatti", nullptr, nullptr, F::Unit | F::Exact, "kilovati"},
    {"MW", "megavatt", "megavatti", nullptr, nullptr, F::Unit | F::Exact, "megavati"},
    {"W", "vatt", "vatti", nullptr, nullptr, F::Unit | F::Exact, "vati"},
    {"kcal", "kilokalor", "kilokalorit", nullptr, nullptr, F::Unit | F::Exact, "kilokalori"},
    {"cal", "kalor", "kalorit", nullptr, nullptr, F::Unit | F::Exact, "kalori"},
    {"ha", "hektar", "hektarit", nullptr, nullptr, F::Unit | F::Exact, "hektari"},
    {"t", "tonn", "tonni", nullptr, nullptr, F::Unit | F::Exact, "tonni"},
    {"dl", "detsiliiter", "detsiliitrit", nullptr, nullptr, F::Unit | F::Exact, "detsiliitri"},
    {"mAh", "milliampertund", "milliampertundi", nullptr, nullptr, F::Unit | F::Exact, "milliampertunni"},
    {"Hz", "herts", "hertsi", nullptr, nullptr, F::Unit | F::Exact, "hertsi"},
    {"kHz", "kiloherts", "kilohertsi", nullptr, nullptr, F::Unit | F::Exact, "kilohertsi"},
    {"MHz", "megaherts", "megahertsi", nullptr, nullptr, F::Unit | F::Exact, "megahertsi"},
    {"GHz", "gigaherts", "gigahertsi", nullptr, nullptr, F::Unit | F::Exact, "gigahertsi"},
    // abbreviations
    {"jne", "ja nii edasi", nullptr, nullptr, nullptr, F::Abbrev, nullptr},
    {"jm", "ja muud", nullptr, nullptr, nullptr, F::Abbrev, nullptr},
    {"jms", "ja muud sellist", nullptr, nullptr, nullptr, F::Abbrev, nullptr},
    {"jt", "ja teised", nullptr, nullptr, nullptr, F::Abbrev, nullptr},
    {"jpt", "ja paljud teised", nullptr, nullptr, nullptr, F::Abbrev, nullptr},
    {"vms", "v\365i muu selline", nullptr, nullptr, nullptr, F::Abbrev, nullptr},
    {"eKr", "enne Kristust", nullptr, nullptr, nullptr, F::Abbrev | F::Exact, nullptr},
    {"pKr", "p\344rast Kristust", nullptr, nullptr, nullptr, F::Abbrev | F::Exact, nullptr},
    {"nt", "n\344iteks", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"vt", "vaata", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"s.t", "see t\344hendab", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"s.o", "see on", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"v.a", "v\344lja arvatud", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"k.a", "kaasa arvatud", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"sh", "sealhulgas", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"mh", "muu hulgas", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"nr", "number", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"lk", "lehek\374lg", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"tel", "telefon", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"kl", "kell", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"lp", "lugupeetud", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"dr", "doktor", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"prof", "professor", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"hr", "h\344rra", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"pr", "proua", nullptr, nullptr, nullptr, F::Abbrev | F::Title, nullptr},
    {"u", "umbes", nullptr, nullptr, nullptr, F::Abbrev | F::Exact, nullptr},
    {"tn", "t\344nav", nullptr, nullptr, nullptr, F::Abbrev, nullptr},
    {"mnt", "maantee", nullptr, nullptr, nullptr, F::Abbrev, nullptr},
    {"pst", "puiestee", nullptr, nullptr, nullptr, F::Abbrev, nullptr},
};

// Symbols standing on their own (after a number, "%", "\244" and "\260" are units).
struct ByteText {
    unsigned char c;
    const char* text;
};
constexpr ByteText SYMBOLS[] = {
    {'&', "ja"},    {'+', "pluss"},    {'=', "v\365rdub"}, {0xA7, "paragrahv"}, {'@', "\344t"},  {0xD7, "korda"},
    {0xA4, "euro"}, {'%', "protsent"}, {0xB0, "kraad"},    {'/', "kaldkriips"}, {'$', "dollar"}, {0xA3, "nael"},
};

// Separators inside web and mail addresses.
constexpr ByteText ADDRESS_MARKS[] = {
    {'.', "punkt"}, {'@', "\344t"}, {'/', "kaldkriips"}, {'-', "sidekriips"}, {'_', "alakriips"}, {':', "koolon"},
    {'?', "k\374sim\344rk"}, {'=', "v\365rdub"}, {'&', "ja"},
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

// Nouns whose case a number before them takes, by their genitive stem: a
// word ending in the stem and "-l" or "-s" is their adessive or inessive
// (klassis, mail), where a bare "-l" or "-s" of another word may be its
// nominative (k\374simus, tunnel).  Ordinal: a lone I, V or X before the noun is
// an ordinal (X kongress, I liiga).
struct NounStem {
    const char* nominative;
    const char* genitive;
    bool ordinal;
};
const NounStem NOUNS[] = {
    {"jaanuar", "jaanuari", false},  {"veebruar", "veebruari", false}, {"m\344rts", "m\344rtsi", false},
    {"aprill", "aprilli", false},    {"mai", "mai", false},            {"juuni", "juuni", false},
    {"juuli", "juuli", false},       {"august", "augusti", false},     {"september", "septembri", false},
    {"oktoober", "oktoobri", false}, {"november", "novembri", false},  {"detsember", "detsembri", false},
    {"aasta", "aasta", true},        {"p\344ev", "p\344eva", false},   {"n\344dal", "n\344dala", false},
    {"kuu", "kuu", false},           {"tund", "tunni", false},         {"linn", "linna", false},
    {"kool", "kooli", false},        {"maja", "maja", false},          {"korrus", "korruse", true},
    {"koht", "koha", true},          {"klass", "klassi", true},        {"sajand", "sajandi", true},
    {"aastatuhat", "aastatuhande", true}, {"kvartal", "kvartali", true}, {"kongress", "kongressi", true},
    {"liiga", "liiga", true},        {"akt", "akti", true},            {"vaatus", "vaatuse", true},
    {"peat\374kk", "peat\374ki", true}, {"osa", "osa", true},          {"s\365da", "s\365ja", true},
    {"tase", "taseme", true},        {"aste", "astme", true},          {"etapp", "etapi", true},
    {"hooaeg", "hooaja", true},      {"ring", "ringi", true},          {"voor", "vooru", true},
    {"j\344rk", "j\344rgu", true},   {"kategooria", "kategooria", true}, {"grupp", "grupi", true},
    {"r\374hm", "r\374hma", true},   {"kursus", "kursuse", true},      {"semester", "semestri", true},
    {"festival", "festivali", true}, {"ol\374mpiam\344ngud", "ol\374mpiam\344ngude", true}, {"kogu", "kogu", true},
    {"konverents", "konverentsi", true}, {"s\374mfoonia", "s\374mfoonia", true}, {"raamat", "raamatu", true},
    {"hotell", "hotelli", false},    {"punkt", "punkti", true},        {"lehek\374lg", "lehek\374lje", false},
    {"rida", "rea", false},          {"ruum", "ruumi", false},         };

// Nouns after which a number of four digits is a year written without its
// ordinal dot: "1980 aastal" is read as "1980. aastal".
const char* const YEAR_NOUNS[] = {"aasta"};

// Postpositions after a genitive: "seitsme p\344eva jooksul".
const char* const POSTPOSITIONS[] = {"p\344rast",    "eest",    "jooksul",  "j\344rel", "v\365rra",  "kaupa",
                                     "tagant",       "pikkune", "pikkuse",  "kestel",   "v\344ltel", "ajal",
                                     "ringis",       "paiku",   "ulatuses", "alguses",  "l\365pus",  "keskel",
                                     "kohta",        "vanune",  "vanuselt", "kaugusel", "kaugusele", "v\365rdi",
                                     "m\365\365dul", "sees",    "alguseks", "l\365puks"};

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

// Acronyms said as words, though their letters could be spelled.
const char* const SAID_AS_WORDS[] = {"unesco", "nasa", "aids", "fifa", "uefa",   "nato", "unicef",
                                     "ekre",   "ikea", "esto", "saab", "isamaa", "covid"};

// Capital letters that read as Roman numerals but are acronyms.
const char* const NOT_ROMAN[] = {"cd", "cv", "dc", "mm", "cm", "mc", "xl", "md", "dl", "mix", "div", "liv"};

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

constexpr std::array<const char*, 256> SYMBOL_OF = byteTable(SYMBOLS, count(SYMBOLS));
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

bool isAsciiUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}

bool isLetterByte(unsigned char c) {
    return NormTable::letterClass(c) != 0;
}

// The first n bytes at p spell the first n bytes of the entry, in its case or
// Capitalised (first letter upper) when capitalOk.
bool matchesAt(const char* written, const char* p, size_t n, bool capitalOk) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char want = static_cast<unsigned char>(written[i]);
        const unsigned char got = static_cast<unsigned char>(p[i]);
        if (got == want) continue;
        if (i == 0 && capitalOk && isAsciiUpper(got) && got + 32 == want) continue;
        return false;
    }
    return true;
}

constexpr size_t ENTRY_COUNT = sizeof ENTRIES / sizeof ENTRIES[0];
constexpr size_t MAX_SAME_START = 24;

// The entries a byte can start, in table order, with their lengths: most
// words start none, and the others are compared with a few entries only.
struct EntryIndex {
    size_t count;
    unsigned char entry[MAX_SAME_START];
    unsigned char length[MAX_SAME_START];
};

constexpr std::array<EntryIndex, 256> entryIndex() {
    std::array<EntryIndex, 256> t{};
    static_assert(ENTRY_COUNT < 256, "entries are indexed by a byte");
    for (size_t i = 0; i < ENTRY_COUNT; ++i) {
        const NormEntry& en = ENTRIES[i];
        size_t n = 0;
        while (en.written[n]) ++n;
        const unsigned char w = static_cast<unsigned char>(en.written[0]);
        const bool capital = !(en.flags & F::Exact) && w >= 'a' && w <= 'z';
        for (unsigned char c : {w, static_cast<unsigned char>(capital ? w - 32 : 0)}) {
            if (c == 0) continue;
            EntryIndex& x = t[c];
            // More entries with one first byte than MAX_SAME_START stop the build here.
            x.entry[x.count] = static_cast<unsigned char>(i);
            x.length[x.count] = static_cast<unsigned char>(n);
            ++x.count;
        }
    }
    return t;
}

constexpr std::array<EntryIndex, 256> BY_START = entryIndex();

const NormEntry* findEntry(unsigned need, const char* p, const char* e, bool final, bool& starved, size_t& len) {
    const NormEntry* best = nullptr;
    size_t bestLen = 0;
    const size_t have = static_cast<size_t>(e - p);
    if (have == 0) {
        if (!final) starved = true;
        len = 0;
        return nullptr;
    }
    const EntryIndex& starting = BY_START[static_cast<unsigned char>(*p)];
    len = 0;
    for (size_t k = 0; k < starting.count; ++k) {
        const NormEntry& en = ENTRIES[starting.entry[k]];
        if (!(en.flags & need)) continue;
        const bool capitalOk = !(en.flags & F::Exact);
        const size_t n = starting.length[k];
        if (have < n) {
            // What the block ends with may still grow into this entry.
            if (!final && matchesAt(en.written, p, have, capitalOk)) starved = true;
            continue;
        }
        if (n <= bestLen || !matchesAt(en.written, p, n, capitalOk)) continue;
        // A written form ending in a letter must end the word ("m" is no unit
        // in "5 ma"); one ending in a symbol ("%", "\260") may be followed by anything.
        if (isLetterByte(static_cast<unsigned char>(en.written[n - 1]))) {
            if (have == n) {
                if (!final) starved = true;
            } else if (isLetterByte(static_cast<unsigned char>(p[n]))) {
                continue;
            }
        }
        best = &en;
        bestLen = n;
    }
    len = bestLen;
    return best;
}

}  // namespace

const std::array<unsigned char, 256> NormTable::letterClasses = letterClassTable();

const NormEntry* NormTable::findUnit(const char* p, const char* e, bool final, bool& starved, size_t& len) {
    return findEntry(Unit, p, e, final, starved, len);
}

const NormEntry* NormTable::findAbbrev(const char* p, const char* e, bool final, bool& starved, size_t& len) {
    return findEntry(Abbrev, p, e, final, starved, len);
}

const char* NormTable::symbol(unsigned char c) {
    return SYMBOL_OF[c];
}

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
    for (const NounStem& w : NOUNS) {
        const size_t k = std::strlen(w.nominative);
        if (k <= n && std::memcmp(w.nominative, p + n - k, k) == 0) return true;
    }
    return false;
}

bool NormTable::isNounForm(const char* p, size_t n, size_t k) {
    if (k >= n) return false;
    for (const NounStem& w : NOUNS) {
        const size_t g = std::strlen(w.genitive);
        if (g <= n - k && std::memcmp(w.genitive, p + n - k - g, g) == 0) return true;
    }
    return false;
}

bool NormTable::takesOrdinal(const char* p, size_t n) {
    // Any form of the noun: its nominative at the end of the word, or its
    // genitive stem followed by an ending of up to four letters.
    for (const NounStem& w : NOUNS) {
        if (!w.ordinal) continue;
        const size_t m = std::strlen(w.nominative);
        if (m <= n && std::memcmp(w.nominative, p + n - m, m) == 0) return true;
        const size_t g = std::strlen(w.genitive);
        for (size_t rest = 0; rest <= 4 && g + rest <= n; ++rest)
            if (std::memcmp(w.genitive, p + n - rest - g, g) == 0) return true;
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

bool NormTable::saidAsWord(const char* p, size_t n) {
    return listed(SAID_AS_WORDS, p, n);
}

bool NormTable::notRoman(const char* p, size_t n) {
    return listed(NOT_ROMAN, p, n);
}

const char* NormTable::addressLetterName(unsigned char c) {
    return ADDRESS_LETTER_NAME_OF[c] ? ADDRESS_LETTER_NAME_OF[c] : LETTER_NAME_OF[c];
}

bool NormTable::isTopLevelDomain(const char* p, size_t n) {
    // Host names are read in any case: NETI.EE as neti.ee.
    auto same = [p, n](const char* d) {
        if (std::strlen(d) != n) return false;
        for (size_t i = 0; i < n; ++i)
            if (ex_ctype::iso15lower[static_cast<unsigned char>(p[i])] != static_cast<unsigned char>(d[i])) return false;
        return true;
    };
    for (const char* d : TOP_LEVEL_DOMAINS)
        if (same(d)) return true;
    return false;
}
