#include "LispAna.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "zifstream.h"

namespace {

const size_t STEM_BUCKETS = 111837;
const size_t FORM_BUCKETS = 2991;

const size_t STEM_FIELDS = 6;
const size_t FORM_FIELDS = 4;

// Letter classes of the formative conditions (Latin-9: 0xA8 s-caron,
// 0xB8 z-caron, 0xF5 o-tilde, 0xE4 a-umlaut, 0xF6 o-umlaut, 0xFC u-umlaut).
const char CLASS_A[] = "aeiou";
const char CLASS_C[] = "bcdfghjklmnpqrs\xa8z\xb8tvwx";
const char CLASS_E[] = "aeu";
const char CLASS_W[] = "aeiou\xf5\xe4\xf6\xfcy";

// Membership without strchr: the terminating 0 must not count as a member.
bool inClass(const char* cls, size_t clsLen, char c) {
    return std::memchr(cls, c, clsLen) != nullptr;
}

// Reads dictionary lines and cuts each into a fixed number of TAB-separated
// fields, the last one taking the rest of the line.  A field the line does
// not reach repeats the last field read; an empty line reads nothing but its
// empty key, so its fields repeat the last field read from the previous line.
// The dictionaries have been read like this from the start.  Fields are
// views into the line; two line buffers take turns, so the previous line's
// last field stays readable while the next line is read.
class LineFields {
public:
    struct Field {
        const char* p;
        size_t n;
    };

    explicit LineFields(size_t count) : fields(count, Field{"", 0}), lastRead(count - 1), cur(0) {}

    /* next: reads and cuts the next line; false at the end of the text */
    bool next(std::istream& in) {
        std::string& line = lines[cur];
        cur ^= 1;
        if (!std::getline(in, line)) return false;
        cut(line);
        return true;
    }

    const Field& operator[](size_t i) const { return fields[i]; }
    /* first: the field's first byte, 0 when it is empty */
    char first(size_t i) const { return fields[i].n ? fields[i].p[0] : 0; }

private:
    void cut(const std::string& line) {
        const size_t n = fields.size();
        if (line.empty()) {
            // Two lines on, the buffer behind the repeated field is reused.
            const Field last = fields[lastRead];
            if (last.p != carry.data()) carry.assign(last.p, last.n);
            for (size_t i = 1; i < n; ++i) fields[i] = Field{carry.data(), carry.size()};
            fields[0] = Field{"", 0};
            lastRead = n - 1;
            return;
        }
        const char* p = line.data();
        const char* end = p + line.size();
        size_t i = 0;
        // Fields are short: a plain scan beats a memchr call per field.
        for (const char* q = p; i + 1 < n && q != end; ++q) {
            if (*q == '\t') {
                fields[i++] = Field{p, static_cast<size_t>(q - p)};
                p = q + 1;
            }
        }
        fields[i] = Field{p, static_cast<size_t>(end - p)};
        lastRead = i;
        for (++i; i < n; ++i) fields[i] = fields[lastRead];
    }

    std::vector<Field> fields;
    size_t lastRead;  // index of the last field read from the latest line
    std::string lines[2];
    int cur;            // buffer the next line goes into
    std::string carry;  // the repeated field of an empty line
};

// Opens a dictionary; a file that cannot be opened is the one failure
// worth a line, since everything else then silently stays unanalysed.
bool openDictionary(zifstream& in, const std::string& path) {
    if (in.is_open()) return true;
    std::fprintf(stderr, "Error: cannot open dictionary %s\n", path.c_str());
    return false;
}

}  // namespace

LispAna::LispAna() {}

LispAna::~LispAna() {}

void LispAna::load(const std::string& rootDir) {
    loadS(rootDir);
    loadF(rootDir);
}

void LispAna::unload() {}

void LispAna::loadS(const std::string& rootDir) {
    if (stems.bucket_count() < STEM_BUCKETS) {
        stems.rehash(STEM_BUCKETS);
        stemEntries.reserve(STEM_BUCKETS);
        stemEarlier.reserve(STEM_BUCKETS);
    }
    const std::string path = rootDir + "/stems.gzxt";
    zifstream in(path);
    if (!openDictionary(in, path)) return;
    LineFields f(STEM_FIELDS);
    std::string key;
    while (f.next(in)) {
        key.assign(f[0].p, f[0].n);
        const uint32_t index = static_cast<uint32_t>(stemEntries.size());
        std::pair<stemMap::iterator, bool> slot = stems.try_emplace(key, index);
        stemEarlier.push_back(slot.second ? noEntry : slot.first->second);
        slot.first->second = index;
        noteStemKey(key.size());
        stemEntries.emplace_back();
        stem_data& rec = stemEntries.back();
        rec.pos = f.first(1);
        rec.type = f.first(2);
        rec.q3.assign(f[3].p, f[3].n);
        rec.palatalized.assign(f[4].p, f[4].n);
        rec.stress.assign(f[5].p, f[5].n);
    }
}

void LispAna::loadF(const std::string& rootDir) {
    if (formatives.bucket_count() < FORM_BUCKETS) {
        formatives.rehash(FORM_BUCKETS);
        formEntries.reserve(FORM_BUCKETS);
        formEarlier.reserve(FORM_BUCKETS);
    }
    const std::string path = rootDir + "/format.gzxt";
    zifstream in(path);
    if (!openDictionary(in, path)) return;
    LineFields f(FORM_FIELDS);
    std::string key;
    while (f.next(in)) {
        key.assign(f[0].p, f[0].n);
        const uint32_t index = static_cast<uint32_t>(formEntries.size());
        std::pair<formMap::iterator, bool> slot = formatives.try_emplace(key, index);
        formEarlier.push_back(slot.second ? noEntry : slot.first->second);
        slot.first->second = index;
        noteFormKey(key.size());
        formEntries.emplace_back();
        formative_condition& rec = formEntries.back();
        rec.pos = f.first(1);
        // The file gives the types before the condition.
        rec.types.assign(f[2].p, f[2].n);
        rec.condition.assign(f[3].p, f[3].n);
    }
}

stemData LispAna::analysis(const char* win, size_t len) {
    stemData none;
    if (len <= 1 || win == nullptr) return none;
    stem_data* best = &none;
    // Only stem lengths that some key has, leaving a formative no longer
    // than the longest formative key, can give a reading.
    const size_t hi = std::min(len, maxStemLen);
    const size_t lo = len - std::min(len - 2, maxFormLen);
    std::string key;
    for (size_t L = hi; L >= lo; --L) {
        key.assign(win, L);
        stemMap::iterator it = stems.find(key);
        if (it == stems.end()) continue;
        for (uint32_t e = it->second; e != noEntry; e = stemEarlier[e]) {
            stem_data& cand = stemEntries[e];
            if (testStemData(*best, cand) && formativeFits(win, L, len - L, cand.pos, cand.type)) best = &cand;
        }
    }
    return *best;
}

bool LispAna::CWanalysisR(dequeStemDataPair& words, const char* win, size_t len) {
    // Every remainder is a suffix of the word, so it is known by its offset;
    // one that failed once fails again, and is not tried twice.  The search
    // keeps its own stack: a long token must not exhaust the thread's stack.
    struct Frame {
        size_t off;  // start of the suffix this frame splits
        size_t l;    // first-part length tried last
    };
    if (win == nullptr) return false;
    std::vector<bool> failed(len + 1, false);
    std::vector<Frame> stack;
    size_t off = 0;
    for (;;) {
        const size_t rest = len - off;
        stemData s = analysis(win + off, rest);
        if (s.pos != 'x') {
            words.emplace_back(std::string(win + off, rest), s);
            return true;
        }
        if (rest >= 5) {
            // No first part longer than a stem plus a formative key can have
            // an analysis, so the search starts just above that length.
            stack.push_back(Frame{off, std::min(rest, maxStemLen + maxFormLen + 1)});
        } else {
            failed[off] = true;
            if (stack.empty()) return false;
            words.pop_back();
        }
        for (;;) {
            Frame& f = stack.back();
            bool found = false;
            while (f.l > 2) {
                --f.l;
                if (failed[f.off + f.l]) continue;
                s = analysis(win + f.off, f.l);
                if (s.pos == 'x') continue;
                words.emplace_back(std::string(win + f.off, f.l), s);
                off = f.off + f.l;
                found = true;
                break;
            }
            if (found) break;
            failed[f.off] = true;
            stack.pop_back();
            if (stack.empty()) return false;
            words.pop_back();
        }
    }
}

void LispAna::CWanalysis(const char* win, size_t len) {
    dequeStemDataPair words;
    CWanalysisR(words, win, len);
}

bool LispAna::formativeFits(const char* wIn, size_t slen, size_t wlen, char pos, char type) {
    if (wlen > maxFormLen) return false;
    formMap::iterator it = formatives.find(std::string(wIn + slen, wlen));
    if (it == formatives.end()) return false;
    for (uint32_t e = it->second; e != noEntry; e = formEarlier[e]) {
        formative_condition& fc = formEntries[e];
        if (typeFits(type, fc.types.c_str()) && posFits(pos, fc.pos) && conditionFits(wIn, slen, fc.condition.c_str()))
            return true;
    }
    return false;
}

bool LispAna::testStemData(stemData& old, stemData& candidate) {
    // Signed on every target: char is unsigned on ARM, and codes 0x80-0xFF
    // must still sort before every ASCII code.
    const signed char op = static_cast<signed char>(old.pos);
    const signed char cp = static_cast<signed char>(candidate.pos);
    if (cp != op) return cp < op;
    return static_cast<signed char>(candidate.type) < static_cast<signed char>(old.type);
}

bool LispAna::typeFits(char& stemType, const char* formativeTypes) {
    // strchr finds the terminator for 0: a stem without a type takes every formative.
    return std::strchr(formativeTypes, stemType) != nullptr;
}

bool LispAna::posFits(char& stemPOS, char& formativePOS) {
    return formativePOS == '0' || formativePOS == stemPOS;
}

bool LispAna::conditionFits(const char* stem, size_t len, const char* formativeCondition) {
    if (formativeCondition == nullptr || formativeCondition[0] == 0) return true;
    const char* rest = formativeCondition + 1;
    const size_t restLen = std::strlen(rest);
    const bool endsWithRest = restLen == 0 || (restLen <= len && std::memcmp(stem + len - restLen, rest, restLen) == 0);
    const char last = len > 0 ? stem[len - 1] : 0;
    switch (formativeCondition[0]) {
        case '-':
            return !endsWithRest;
        case 'A':
            return len > 0 && inClass(CLASS_A, sizeof CLASS_A - 1, last);
        case 'C':
            return len > 0 && inClass(CLASS_C, sizeof CLASS_C - 1, last);
        case 'E':
            return len > 0 && inClass(CLASS_E, sizeof CLASS_E - 1, last);
        case 'W':
            return len > 0 && inClass(CLASS_W, sizeof CLASS_W - 1, last);
        default:
            return endsWithRest;
    }
}
