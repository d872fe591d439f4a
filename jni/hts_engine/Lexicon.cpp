/*
 * Holds the normalizer's word data in tables indexed for lookup and answers queries on Latin-9
 * byte ranges. Text goes from load to addText, which decodes and splits it, then parseLine checks
 * each line, keep copies its strings and add files the entry. Built-in lines go straight from
 * reset to add. The tables hold bare pointers into literals or store, so store must outlive them
 * and reset must empty them together. Loading has to be over before lookups start, since add can
 * move the entries that find returns pointers to.
 */
#include "Lexicon.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "EttsLog.h"
#include "Utf8Decoder.h"
#include "ex_ctype.h"

namespace {

#include "LexiconData.inc"

bool isLetterByte(unsigned char c) {
    return NormTable::letterClass(c) != 0;
}

// ASCII only, so a written form that starts with an accented letter is matched in its own case
// alone.
bool isAsciiUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}

// The first n bytes at p spell the first n bytes of the entry, in its case or
// Capitalised (first letter upper) when capitalOk.
bool matchesAt(const char* written, const char* p, size_t n, bool capitalOk) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char want = static_cast<unsigned char>(written[i]);
        const unsigned char got = static_cast<unsigned char>(p[i]);
        if (got == want) continue;
        // Only the first byte may differ, and only by the ASCII case distance: for "dr", 'D' is 68
        // and 68 + 32 = 100 = 'd', so "Dr" matches, but "DR" fails at its second byte.
        if (i == 0 && capitalOk && isAsciiUpper(got) && got + 32 == want) continue;
        return false;
    }
    return true;
}

// Ignores the last skip bytes of the word and compares what stands before them. For "klassis" with
// skip 1 and tail "klassi", 6 + 1 <= 7 holds and the comparison starts at byte 0. The length test
// comes first because the unsigned offset would wrap for a tail longer than the word.
bool endsWith(const char* p, size_t n, const char* tail, size_t skip = 0) {
    const size_t k = std::strlen(tail);
    return k + skip <= n && std::memcmp(p + n - skip - k, tail, k) == 0;
}

// The kinds and options of a line, as cmake/lexicon_tables.py checks them
// in the built-in files.
struct KindName {
    const char* name;
    Lexicon::Kind kind;
    unsigned flags;       /* the flags it may have */
    const char* valued;   /* the options with a value it may have, space-separated */
    const char* required; /* those it must have */
};
const KindName KINDS[] = {
    {"abbrev", Lexicon::Kind::Abbrev, Lexicon::Title | Lexicon::Exact, "", ""},
    {"unit", Lexicon::Kind::Unit, Lexicon::Before | Lexicon::Alone, "many gen cent cents", "many gen"},
    {"symbol", Lexicon::Kind::Symbol, 0, "", ""},
    {"word", Lexicon::Kind::Word, 0, "", ""},
    {"acronym", Lexicon::Kind::Acronym, 0, "", ""},
    {"noun", Lexicon::Kind::Noun, Lexicon::Ordinal, "", ""},
    {"name", Lexicon::Kind::Name, 0, "gen", ""},
};
const std::pair<const char*, unsigned> FLAGS[] = {
    {"title", Lexicon::Title}, {"exact", Lexicon::Exact},     {"before", Lexicon::Before},
    {"alone", Lexicon::Alone}, {"ordinal", Lexicon::Ordinal},
};

// Compares whole items by length first, so "cent" is not taken for "cents". An empty list holds
// nothing, which is how a kind refuses every option with a value.
bool listedIn(const char* list, const std::string& word) {
    const size_t n = word.size();
    for (const char* p = list; *p;) {
        const char* e = std::strchr(p, ' ');
        const size_t k = e ? static_cast<size_t>(e - p) : std::strlen(p);
        if (k == n && std::memcmp(p, word.data(), n) == 0) return true;
        if (!e) break;
        p = e + 1;
    }
    return false;
}

// The fields of one line, split at its TABs; the problem in why when it breaks the format.
bool parseLine(std::string& line, std::vector<std::string>& fields, LexiconLine& out, const char*& why) {
    fields.clear();
    for (size_t b = 0;;) {
        const size_t t = line.find('\t', b);
        // Empty fields are kept, so two TABs in a row cannot shift the reading into the kind. A
        // TAB after the last option gives an empty option, which is refused below as an unknown
        // flag.
        fields.push_back(line.substr(b, t == std::string::npos ? std::string::npos : t - b));
        if (t == std::string::npos) break;
        b = t + 1;
    }
    // 0xA2 is what the decoder leaves for a character Latin-9 lacks, so the whole line is refused,
    // whichever field holds it.
    if (line.find('\242') != std::string::npos) return why = "a character outside ISO-8859-15", false;
    if (fields.size() < 3) return why = "fewer than three fields (written form, reading, kind)", false;
    // Only the written form is barred from holding spaces (0xA0 is the no-break space); a reading
    // may be several words.
    if (fields[0].empty() || fields[1].empty() || fields[0].find_first_of(" \240\v\f") != std::string::npos)
        return why = "an empty field or a written form with a space", false;
    const KindName* kind = nullptr;
    for (const KindName& k : KINDS)
        if (fields[2] == k.name) kind = &k;
    if (!kind) return why = "an unknown kind", false;
    // Clears what an earlier line left, so an option that is absent reads as null or 0.
    out = LexiconLine{nullptr, nullptr, kind->kind, nullptr, nullptr, nullptr, nullptr, 0};
    std::string required = kind->required;
    for (size_t i = 3; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        const size_t eq = f.find('=');
        if (eq == std::string::npos) {
            // An unknown word leaves flag at 0, which fails the mask test just as a known flag of
            // another kind does: "ordinal" on a unit gives 16 & 12 = 0.
            unsigned flag = 0;
            for (const auto& fl : FLAGS)
                if (f == fl.first) flag = fl.second;
            if (!(flag & kind->flags)) return why = "an option that does not go with its kind", false;
            out.flags |= flag;
            continue;
        }
        // The split is at the first '=', so a later one belongs to the value.
        const std::string name = f.substr(0, eq);
        if (eq + 1 == f.size() || !listedIn(kind->valued, name))
            return why = "an option that does not go with its kind", false;
        const char* value = f.c_str() + eq + 1;  // the caller keeps the fields while it adds the line
        if (name == "many") out.many = value;
        if (name == "gen") out.gen = value;
        if (name == "cent") out.cent = value;
        if (name == "cents") out.cents = value;
    }
    if ((listedIn(required.c_str(), "many") && !out.many) || (listedIn(required.c_str(), "gen") && !out.gen))
        return why = "a unit without many= and gen=", false;
    // Symbols are looked up by a single byte, so a longer form could never be found.
    if (kind->kind == Lexicon::Kind::Symbol && fields[0].size() != 1)
        return why = "a symbol of more than one character", false;
    out.written = fields[0].c_str();
    out.reading = fields[1].c_str();
    return true;
}

}  // namespace

Lexicon::Lexicon() {
    reset();
}

// The language makes the first construction of a local static happen once, even when several
// threads arrive together.
const Lexicon& Lexicon::builtIn() {
    // Built once, on first use, and never changed.
    static const Lexicon lexicon;
    return lexicon;
}

// Clearing store frees the texts of loaded lines, so each table that may point to them is emptied
// before the built-in entries are added again. Pointers from earlier lookups are no longer valid
// after this call.
void Lexicon::reset() {
    store.clear();
    entries.clear();
    byStart.clear();
    longerStarts.reset();
    entryAt.clear();
    symbols.fill(nullptr);
    caps.clear();
    names.clear();
    nameFilter.reset();
    nameStarts.reset();
    nouns.clear();
    count = 0;
    for (const LexiconLine& line : BUILT_IN_LEXICON) add(line);
}

// A deque does not move its elements when one is pushed at the end, so earlier pointers stay good.
// A vector would move short strings, whose bytes lie inside the string object.
const char* Lexicon::keep(const std::string& s) {
    store.push_back(s);
    return store.back().c_str();
}

// Reads two bytes, so n must be at least 2. For "google", (103 * 256 + 111) * 31 + 6 = 820855, and
// its low 16 bits are 34423. Two words sharing a bit cost one needless map lookup, not a wrong
// answer.
unsigned Lexicon::filterBit(const char* p, size_t n) {
    // The first two letters and the length: prose words seldom share all three with a name.
    const unsigned a = ex_ctype::iso15lower[static_cast<unsigned char>(p[0])];
    const unsigned b = ex_ctype::iso15lower[static_cast<unsigned char>(p[1])];
    return ((a * 256 + b) * 31 + static_cast<unsigned>(n)) & 0xFFFF;
}

std::string Lexicon::lowerKey(const char* p, size_t n) {
    std::string k(p, n);
    ex_ctype::toLower(k);
    return k;
}

// A new entry leaves the switch by break and is counted at the end; a replacement returns early,
// so count stays the number of distinct entries.
void Lexicon::add(const LexiconLine& line) {
    switch (line.kind) {
        case Kind::Abbrev:
        case Kind::Unit: {
            NormEntry en{line.written, line.reading, nullptr, nullptr, nullptr, 0, nullptr};
            if (line.kind == Kind::Abbrev) {
                en.flags = NormTable::Abbrev | (line.flags & Title ? unsigned{NormTable::Title} : 0u) |
                           (line.flags & Exact ? unsigned{NormTable::Exact} : 0u);
            } else {
                en.many = line.many;
                en.genStem = line.gen;
                en.subOne = line.cent;
                // Without cents= the form after 1 also serves the other numbers; with neither
                // option both stay null.
                en.subMany = line.cents ? line.cents : line.cent;
                // A unit read on its own also gets the Abbrev flag, so findAbbrev can return it
                // and its Capitalised form matches. Other units are Exact, because case can tell
                // units apart.
                en.flags = NormTable::Unit |
                           (line.flags & Alone ? unsigned{NormTable::Abbrev} : unsigned{NormTable::Exact}) |
                           (line.flags & Before ? unsigned{NormTable::Before} : 0u);
            }
            // The same written form of the same kind replaces the entry.
            const auto at = entryAt.emplace(std::string(line.kind == Kind::Unit ? "u" : "a") + en.written,
                                            static_cast<unsigned>(entries.size()));
            // The entry is overwritten in its old slot, so the indices held in byStart still lead
            // to it. The "u" or "a" before the key lets one written form be both a unit and an
            // abbreviation.
            if (!at.second) {
                entries[at.first->second] = en;
                return;
            }
            entries.push_back(en);
            const unsigned char first = static_cast<unsigned char>(en.written[0]);
            // For a form of one byte this is the terminating 0, which gives such forms a bucket of
            // their own.
            const unsigned char second = static_cast<unsigned char>(en.written[1]);
            // The second value is the ASCII capital, used only for an entry that is not Exact and
            // starts with a to z. "dr" goes under 100 * 256 + 114 = 25714 and, for "Dr", under 68
            // * 256 + 114 = 17522.
            for (unsigned char c : {first, static_cast<unsigned char>(first - 32)}) {
                if (c != first && ((en.flags & NormTable::Exact) || first < 'a' || first > 'z')) continue;
                byStart[c * 256u + second].push_back(at.first->second);
                if (second) longerStarts.set(c);
            }
            break;
        }
        case Kind::Symbol:
            // The slot is null until the symbol is first added, so a replacement is not counted
            // twice.
            if (!symbols[static_cast<unsigned char>(line.written[0])]) ++count;
            symbols[static_cast<unsigned char>(line.written[0])] = line.reading;
            return;
        case Kind::Word:
        case Kind::Acronym: {
            // A reading of "-" means none is given and is stored as null. Words and acronyms share
            // one map, so a later line can also turn one into the other.
            const bool asIs = std::strcmp(line.reading, "-") == 0;
            auto r = caps.insert_or_assign(lowerKey(line.written, std::strlen(line.written)),
                                           Capitals{line.kind == Kind::Word, asIs ? nullptr : line.reading});
            if (!r.second) return;
            break;
        }
        case Kind::Noun: {
            // For a noun the reading field holds the genitive. The written form is compared byte
            // by byte, so case matters here, unlike for names and capitals.
            for (Noun& n : nouns)
                if (std::strcmp(n.nominative, line.written) == 0) {
                    n = Noun{line.written, line.reading, (line.flags & Ordinal) != 0};
                    return;
                }
            nouns.push_back(Noun{line.written, line.reading, (line.flags & Ordinal) != 0});
            break;
        }
        case Kind::Name: {
            const size_t n = std::strlen(line.written);
            // The filters read two bytes, so a shorter name is dropped without being counted.
            if (n < 2) return;
            // Both filters must be marked for every name stored, since name() trusts a clear bit
            // to mean there is none.
            nameFilter.set(filterBit(line.written, n));
            nameStarts.set(ex_ctype::iso15lower[static_cast<unsigned char>(line.written[0])] * 256u +
                           ex_ctype::iso15lower[static_cast<unsigned char>(line.written[1])]);
            auto r = names.insert_or_assign(lowerKey(line.written, n), Name{line.reading, line.gen});
            if (!r.second) return;
            break;
        }
    }
    ++count;
}

size_t Lexicon::addText(const std::string& text, const std::string& name) {
    // The file is UTF-8; the tables hold Latin-9, and a character Latin-9
    // lacks becomes 0xA2, which no entry may hold.
    Utf8Decoder decoder;
    std::string latin9;
    decoder.decode(text.data(), text.size(), latin9);
    decoder.finish(latin9);
    size_t skipped = 0;
    std::vector<std::string> fields;
    size_t number = 0;
    for (size_t b = 0; b < latin9.size();) {
        size_t e = latin9.find('\n', b);
        if (e == std::string::npos) e = latin9.size();
        std::string line = latin9.substr(b, e - b);
        b = e + 1;
        // Comments and blank lines count too, so the number in a warning is the line's number in
        // the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment; "#" and a TAB is the entry of the symbol itself.
        if (line.empty() || (line[0] == '#' && (line.size() < 2 || line[1] != '\t'))) continue;
        LexiconLine entry{};
        const char* why = nullptr;
        if (!parseLine(line, fields, entry, why)) {
            EttsLog::format("Warning: %s line %zu: %s; the line is skipped", name.c_str(), number, why);
            ++skipped;
            continue;
        }
        // The entry points into the fields: keep them as long as the lexicon.
        entry.written = keep(entry.written);
        entry.reading = keep(entry.reading);
        // Missing options stay null, because null is what tells the users of the entry that there
        // is no such form.
        if (entry.many) entry.many = keep(entry.many);
        if (entry.gen) entry.gen = keep(entry.gen);
        if (entry.cent) entry.cent = keep(entry.cent);
        if (entry.cents) entry.cents = keep(entry.cents);
        add(entry);
    }
    return skipped;
}

// Does not reset first, so entries of an earlier load stay until reset is called. On failure the
// tables are left untouched.
bool Lexicon::load(const std::string& path) {
    // A regular file only: a FIFO or a device would block the load or never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;  // the lexicon is optional
        EttsLog::format("Warning: %s cannot be opened (%s); the built-in lexicon is used", path.c_str(),
                        std::strerror(errno));
        return false;
    }
    struct stat st {};
    std::string text;
    // The type and size are taken from the open descriptor, so they belong to the very file that
    // is read. The size is checked before the buffer is allocated; a file of exactly 4194304 bytes
    // still passes.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) <= MAX_FILE;
    if (ok) {
        text.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        // read may deliver less than was asked for or be interrupted by a signal, so it is
        // repeated until the buffer is full or nothing more comes.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, &text[got], text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // Drops the zero bytes left at the end if the file shrank after its size was taken.
        text.resize(got);
    }
    ::close(fd);
    if (!ok) {
        EttsLog::format("Warning: %s is no regular file of at most %zu bytes; the built-in lexicon is used",
                        path.c_str(), MAX_FILE);
        return false;
    }
    addText(text, path);
    return true;
}

// starved is only ever set here, so the caller must clear it beforehand. It can be set even when
// an entry is returned: more bytes could still give a longer match or undo this one.
const NormEntry* Lexicon::find(unsigned need, const char* p, const char* e, bool final, bool& starved,
                               size_t& len) const {
    const NormEntry* best = nullptr;
    size_t bestLen = 0;
    const size_t have = static_cast<size_t>(e - p);
    len = 0;
    if (have == 0) {
        if (!final) starved = true;
        return nullptr;
    }
    const unsigned char first = static_cast<unsigned char>(*p);
    // One byte is all there is: a longer entry may still follow.
    if (have == 1 && !final && longerStarts.test(first)) starved = true;
    // Tries the bucket of one-byte forms, then that of the first two bytes; 256 stands for a
    // missing second byte. For "%5" the keys are 37 * 256 = 9472 and 9472 + 53 = 9525.
    for (unsigned second : {0u, have >= 2 ? static_cast<unsigned>(static_cast<unsigned char>(p[1])) : 256u}) {
        const auto bucket = second < 256 ? byStart.find(first * 256u + second) : byStart.end();
        if (bucket == byStart.end()) continue;
        for (unsigned i : bucket->second) {
            const NormEntry& en = entries[i];
            if (!(en.flags & need)) continue;
            const bool capitalOk = !(en.flags & NormTable::Exact);
            const size_t n = std::strlen(en.written);
            if (have < n) {
                // What the block ends with may still grow into this entry.
                if (!final && matchesAt(en.written, p, have, capitalOk)) starved = true;
                continue;
            }
            // Only a strictly longer form replaces the best so far, so the order within a bucket
            // does not decide between lengths.
            if (n <= bestLen || !matchesAt(en.written, p, n, capitalOk)) continue;
            // A written form ending in a letter must end the word ("m" is no unit
            // in "5 ma"); one ending in a symbol ("%", "\260") may be followed by anything.
            if (isLetterByte(static_cast<unsigned char>(en.written[n - 1]))) {
                // The form fits but ends with the block, and the next block could go on with a
                // letter. It is kept as a candidate and the caller is told to wait.
                if (have == n) {
                    if (!final) starved = true;
                } else if (isLetterByte(static_cast<unsigned char>(p[n]))) {
                    continue;
                }
            }
            best = &en;
            bestLen = n;
        }
    }
    len = bestLen;
    return best;
}

const NormEntry* Lexicon::findUnit(const char* p, const char* e, bool final, bool& starved, size_t& len) const {
    return find(NormTable::Unit, p, e, final, starved, len);
}

const NormEntry* Lexicon::findAbbrev(const char* p, const char* e, bool final, bool& starved, size_t& len) const {
    return find(NormTable::Abbrev, p, e, final, starved, len);
}

// The key is used as it comes, so the caller must pass lower case; name() lowers its word itself.
const Lexicon::Capitals* Lexicon::capitals(const char* p, size_t n) const {
    const auto it = caps.find(std::string(p, n));
    return it == caps.end() ? nullptr : &it->second;
}

const Lexicon::Name* Lexicon::name(const char* p, size_t n) const {
    // Most words share their first two letters and their length with no name.
    if (n < 2 || !nameFilter.test(filterBit(p, n))) return nullptr;
    const auto it = names.find(lowerKey(p, n));
    return it == names.end() ? nullptr : &it->second;
}

// At least one byte must remain once the ending is cut off, hence the test on k.
bool Lexicon::isNounForm(const char* p, size_t n, size_t k) const {
    if (k >= n) return false;
    for (const Noun& w : nouns)
        if (endsWith(p, n, w.genitive, k)) return true;
    return false;
}

// Only the end of the word is compared, so compounds count as well: "maailmas\365da" ends in
// "s\365da".
bool Lexicon::endsInNoun(const char* p, size_t n) const {
    for (const Noun& w : nouns)
        if (endsWith(p, n, w.nominative)) return true;
    return false;
}

bool Lexicon::takesOrdinal(const char* p, size_t n) const {
    // Any form of the noun: its nominative at the end of the word, or its
    // genitive stem followed by an ending of up to four letters.
    for (const Noun& w : nouns) {
        if (!w.ordinal) continue;
        if (endsWith(p, n, w.nominative)) return true;
        // The skipped bytes are not checked to be a real case ending. With the genitive "sajandi",
        // "sajandil" matches at rest = 1, since 7 + 1 = 8 is the whole word; rest = 0 accepts the
        // genitive itself.
        for (size_t rest = 0; rest <= 4; ++rest)
            if (endsWith(p, n, w.genitive, rest)) return true;
    }
    return false;
}
