#include "LispAna.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>

#include "EttsLog.h"
#include "zifstream.h"

namespace {

// Stem lines: key, pos, type, q3, palatalized, stress.  Formative lines:
// key, pos, types, condition; both string fields are read as C strings.
const DictTable::Layout STEM_LAYOUT = {6, 2, false};
const DictTable::Layout FORM_LAYOUT = {4, 1, true};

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

// The order of readings: a smaller pos wins, then a smaller type, both as
// signed bytes on every target (char is unsigned on ARM, and codes
// 0x80-0xFF must still sort before every ASCII code).
bool better(char oldPos, char oldType, char pos, char type) {
    const signed char op = static_cast<signed char>(oldPos);
    const signed char cp = static_cast<signed char>(pos);
    if (cp != op) return cp < op;
    return static_cast<signed char>(type) < static_cast<signed char>(oldType);
}

}  // namespace

LispAna::LispAna() : stems(STEM_LAYOUT), formatives(FORM_LAYOUT) {}

bool LispAna::load(const std::string& rootDir) {
    return loadFiles(rootDir + "/stems.gzxt", rootDir + "/format.gzxt");
}

bool LispAna::loadFiles(const std::string& stemsPath, const std::string& formativesPath) {
    // Each table is read over the one before, so a reload never holds two
    // copies.  Both files are tried, so that one run names every file at fault.
    const bool stemsOk = loadTableFile(stems, stemsPath);
    const bool formsOk = loadTableFile(formatives, formativesPath);
    if (stemsOk && formsOk) return true;
    unload();
    return false;
}

bool LispAna::loadBytes(const std::string& stemsGzip, const std::string& formativesGzip) {
    std::stringbuf stemSource(stemsGzip, std::ios::in);
    std::stringbuf formSource(formativesGzip, std::ios::in);
    zistreambuf stemText(&stemSource);
    zistreambuf formText(&formSource);
    const bool stemsOk = loadTable(stems, stemText, "stems");
    const bool formsOk = loadTable(formatives, formText, "formatives");
    if (stemsOk && formsOk) return true;
    unload();
    return false;
}

void LispAna::unload() {
    stems.clear();
    formatives.clear();
}

bool LispAna::loadS(const std::string& rootDir) {
    return loadTableFile(stems, rootDir + "/stems.gzxt");
}

bool LispAna::loadF(const std::string& rootDir) {
    return loadTableFile(formatives, rootDir + "/format.gzxt");
}

bool LispAna::loadTableFile(DictTable& table, const std::string& path) {
    zifstream in(path);
    return loadTable(table, in, path);
}

bool LispAna::loadTable(DictTable& table, zistreambuf& text, const std::string& name) {
    const char* problem = nullptr;
    try {
        const size_t hint = text.sizeHint();
        static_assert(DictTable::MAX_TEXT == size_t(64) << 20, "the message below names the bound");
        if (!table.read(text, hint))
            problem = table.wasOverLength()   ? "holds more than 64 MiB of text"
                      : table.wasOverBudget() ? "holds too many short lines"
                                              : "is too large";
    } catch (const std::bad_alloc&) {
        problem = "is too large for the memory";
    }
    // The stream's own problem comes first: a cut or corrupt file is why
    // the table came out short.
    if (text.problem() != nullptr) problem = text.problem();
    if (problem == nullptr && !text.finished()) problem = "cannot be read to its end";
    if (problem == nullptr && table.size() == 0) problem = "holds no lines";
    if (problem == nullptr) return true;
    // Half a dictionary analyses some words and silently not others: better none.
    EttsLog::format("Error: dictionary %s %s; the analyser is left empty", name.c_str(), problem);
    unload();
    return false;
}

stem_data LispAna::stemRecord(DictTable::Entry e) const {
    stem_data rec;
    rec.pos = stems.code(e, 0);
    rec.type = stems.code(e, 1);
    DictTable::Text t = stems.text(e, 0);
    rec.q3.assign(t.p, t.len);
    t = stems.text(e, 1);
    rec.palatalized.assign(t.p, t.len);
    t = stems.text(e, 2);
    rec.stress.assign(t.p, t.len);
    return rec;
}

formative_condition LispAna::formativeRecord(DictTable::Entry e) const {
    formative_condition rec;
    rec.pos = formatives.code(e, 0);
    // The file gives the types before the condition.
    DictTable::Text t = formatives.text(e, 0);
    rec.types.assign(t.p, t.len);
    t = formatives.text(e, 1);
    rec.condition.assign(t.p, t.len);
    return rec;
}

stemData LispAna::analysis(const char* win, size_t len) {
    if (len <= 1 || win == nullptr) return stemData();
    DictTable::Entry best = DictTable::noEntry;
    char bestPos = 'x', bestType = 0;
    // Only stem lengths that some key has, leaving a formative no longer
    // than the longest formative key, can give a reading.
    const size_t hi = std::min(len, stems.maxKeyLength());
    const size_t lo = len - std::min(len - 2, formatives.maxKeyLength());
    for (size_t L = hi; L >= lo; --L) {
        for (DictTable::Entry e = stems.find(win, L); e != DictTable::noEntry; e = stems.earlier(e)) {
            const char pos = stems.code(e, 0);
            const char type = stems.code(e, 1);
            if (better(bestPos, bestType, pos, type) && formativeFits(win, L, len - L, pos, type)) {
                best = e;
                bestPos = pos;
                bestType = type;
            }
        }
    }
    return best == DictTable::noEntry ? stemData() : stemRecord(best);
}

bool LispAna::readsWith(const char* win, size_t len, size_t formLen) {
    if (win == nullptr || formLen >= len) return false;
    const size_t L = len - formLen;
    for (DictTable::Entry e = stems.find(win, L); e != DictTable::noEntry; e = stems.earlier(e))
        if (formativeFits(win, L, formLen, stems.code(e, 0), stems.code(e, 1))) return true;
    return false;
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
            stack.push_back(Frame{off, std::min(rest, stems.maxKeyLength() + formatives.maxKeyLength() + 1)});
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
    for (DictTable::Entry e = formatives.find(wIn + slen, wlen); e != DictTable::noEntry; e = formatives.earlier(e)) {
        char fpos = formatives.code(e, 0);
        // Stored with a terminating 0: the tests read them as C strings.
        if (typeFits(type, formatives.text(e, 0).p) && posFits(pos, fpos) &&
            conditionFits(wIn, slen, formatives.text(e, 1).p))
            return true;
    }
    return false;
}

bool LispAna::testStemData(stemData& old, stemData& candidate) {
    return better(old.pos, old.type, candidate.pos, candidate.type);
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
