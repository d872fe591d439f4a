#include "HTSVoiceCheck.h"

#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DataFile.h"
#include "EttsLog.h"

namespace {

// The engine reads every header line and every token into a buffer of
// HTS_MAXBUFLEN (1024) bytes without a bound: 1023 bytes and the 0 byte fit.
const size_t maxToken = 1023;

// The engine's char holds what fgetc gave: a byte, or EOF, which then equals
// the byte 0xFF.
const int eofChar = 0xFF;

// The engine reads its numbers with atoi, which glibc makes (int) strtol:
// leading blanks, a sign, digits.  Within the range of int that is the
// number on every processor; past it, strtol clamps to long and the cast
// cuts to int, so the same digits read -1 where long has 64 bits and INT_MAX
// where it has 32.  Such a number is never one a voice needs, and taking it
// would let one file pass on one processor and fail on another: for it the
// result is false and value 0.
bool cAtoi(std::string_view s, long long& value) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    // Counted on past the limit without growing, so that no digit string wraps.
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min(v * 10 + (s[i] - '0'), limit + 1);
    value = neg ? -v : v;
    if (value >= INT_MIN && value <= INT_MAX) return true;
    value = 0;
    return false;
}

// What strcmp and strdup see of a buffer: the bytes before the first 0.
std::string_view cstr(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

// Bytes of the file as a message shows them: printable ASCII, at most 40.
std::string shown(std::string_view s) {
    std::string out(s.substr(0, 40));
    for (char& c : out)
        if (c < 0x20 || c > 0x7E) c = '?';
    return out;
}

bool startsWith(std::string_view s, const char* prefix, size_t& rest) {
    rest = std::strlen(prefix);
    return s.compare(0, rest, prefix) == 0;
}

// A stretch of the voice read as the engine reads it: a file (HTS_FILE: end
// of file is seen only by a read that fails) or a block copied from it
// (HTS_DATA: end of file as soon as the index reaches the size).  Tokens are
// views of the bytes, which stay put for the whole check.
class Source {
public:
    Source(const unsigned char* d, size_t n, bool file) : data(d), size(n), isFile(file) {}
    bool eof() const { return isFile ? eofSeen : pos >= size; }
    int get() {
        if (pos < size) return data[pos++];
        eofSeen = true;
        return eofChar;
    }
    size_t offset() const { return pos; }
    // The bytes [from, to) of the source; the read position moves to next.
    std::string_view take(size_t from, size_t to, size_t next) {
        pos = next;
        return std::string_view(reinterpret_cast<const char*>(data) + from, to - from);
    }
    int at(size_t i) const { return data[i]; }
    size_t length() const { return size; }

private:
    const unsigned char* data;
    size_t size;
    bool isFile;
    size_t pos = 0;
    bool eofSeen = false;
};

enum class Tok { none, ok, unsafe };

// HTS_get_token_from_fp_with_separator: the header's lines.
Tok separatedToken(Source& fp, std::string& buff, char sep) {
    if (fp.eof()) return Tok::none;
    int c = fp.get();
    while (c == sep) {
        if (fp.eof()) return Tok::none;
        c = fp.get();
        if (c == eofChar) return Tok::none;
    }
    buff.clear();
    while (c != sep) {
        if (buff.size() == maxToken) return Tok::unsafe;
        buff += static_cast<char>(c);
        if (fp.eof()) break;
        c = fp.get();
        if (c == eofChar) break;
    }
    return Tok::ok;
}

// HTS_get_token_from_fp: window coefficients.  A token ends at a blank, at
// the byte 0xFF (taken for EOF) or at the end, the ending byte consumed.
Tok plainToken(Source& fp, std::string_view& out) {
    if (fp.eof()) return Tok::none;
    int c = fp.get();
    while (c == ' ' || c == '\n' || c == '\t') {
        if (fp.eof()) return Tok::none;
        c = fp.get();
        if (c == eofChar) return Tok::none;
    }
    const size_t from = fp.offset() - 1, n = fp.length();
    size_t j = from + 1;
    while (j < n) {
        const int b = fp.at(j);
        if (b == ' ' || b == '\n' || b == '\t' || b == eofChar) break;
        ++j;
    }
    if (j - from > maxToken) return Tok::unsafe;
    out = fp.take(from, j, j < n ? j + 1 : n);
    return Tok::ok;
}

// HTS_get_pattern_token: questions and trees.  An unquoted token ends at a
// blank or a line feed, or one byte before the end (the engine drops that
// byte); a quoted one only at its closing quote, so an unclosed quote runs
// off the engine's buffer.
Tok patternToken(Source& fp, std::string_view& out) {
    if (fp.eof()) return Tok::none;
    int c = fp.get();
    while (c == ' ' || c == '\n') {
        if (fp.eof()) return Tok::none;
        c = fp.get();
    }
    bool squote = false, dquote = false;
    if (c == '\'') {
        if (fp.eof()) return Tok::none;
        c = fp.get();
        squote = true;
    }
    if (c == '"') {
        if (fp.eof()) return Tok::none;
        c = fp.get();
        dquote = true;
    }
    if (c == ',') {
        out = ",";
        return Tok::ok;
    }
    const size_t from = fp.offset() - 1, n = fp.length();
    size_t j = from + 1;
    if (squote || dquote) {
        while (j < n && !((squote && fp.at(j) == '\'') || (dquote && fp.at(j) == '"'))) ++j;
        if (j >= n) return Tok::unsafe;
    } else {
        while (j < n - 1 && fp.at(j) != ' ' && fp.at(j) != '\n') ++j;
    }
    if (j - from > maxToken) return Tok::unsafe;
    out = fp.take(from, j, j < n ? j + 1 : n);
    return Tok::ok;
}

// HTS_get_token_from_string_with_separator over a 0-terminated string.
bool stringToken(std::string_view str, size_t& index, std::string& buff, char sep) {
    buff.clear();
    if (index >= str.size()) return false;
    while (index < str.size() && str[index] == sep) ++index;
    while (index < str.size() && str[index] != sep) buff += str[index++];
    if (index < str.size()) ++index;
    return !buff.empty();
}

// One node of a decision tree as the engine builds it.
struct Node {
    long long index = 0;
    size_t pdf = 0;
    bool quest = false;
    int yes = -1, no = -1;
};

struct Tree {
    size_t state = 0;
    bool catchAll = false;  // no pattern, or the pattern "*": every label reaches it
    std::vector<Node> nodes;
};

// A [POSITION] value, if the header gave one.
struct Position {
    bool given = false;
    std::string text;
};

struct Stream {
    std::string name;
    std::string shown;  // the name as messages show it
    long long vectorLength = 0;
    bool msd = false;
    long long numWindows = 0;
    bool useGv = false;
    bool option = false;
    std::vector<std::string> win;
    bool winShort = false;  // a STREAM_WIN line listed fewer windows than NUM_WINDOWS
    Position pdf, tree, gvPdf, gvTree;
};

class Checker {
public:
    Checker(const std::string& n, const unsigned char* d, size_t s) : name(n), data(d), size(s) {}

    std::string run() {
        if (size == 0) return name + ": empty file";
        if (!header() || !models()) return name + ": " + why;
        return std::string();
    }

private:
    bool fail(const std::string& reason) {
        if (why.empty()) why = reason;
        return false;
    }

    // A number the engine reads with atoi; false, refusing the voice, for
    // one that cAtoi does not take.
    bool number(std::string_view text, const std::string& what, long long& out) {
        if (cAtoi(text, out)) return true;
        return fail(what + " " + shown(text) + " is past the range of int");
    }

    // --- header ---------------------------------------------------------
    bool line(Source& fp, std::string& buff, const char* section) {
        Tok t = separatedToken(fp, buff, '\n');
        if (t == Tok::unsafe)
            return fail(std::string(section) + " line at byte " + std::to_string(fp.offset()) + " longer than " +
                        std::to_string(maxToken) + " bytes");
        if (t == Tok::none) return fail(std::string("the file ends in ") + section);
        buff.resize(cstr(buff).size());
        return true;
    }

    // "KEY[name]:value" with the engine's parse: the stream of that name, or null.
    Stream* streamKey(const std::string& l, size_t rest, std::string& value) {
        std::string sname;
        if (!stringToken(l, rest, sname, ']')) return nullptr;
        if (rest >= l.size() || l[rest] != ':') return nullptr;
        value = l.substr(rest + 1);
        for (Stream& s : streams)
            if (s.name == sname) return &s;
        return nullptr;
    }

    // The lines of one section up to the line end, each given to take; false when the file ends first or take
    // refuses a line.
    template <typename Take>
    bool eachLine(Source& fp, const char* section, const char* end, Take&& take) {
        for (std::string l;;) {
            if (!line(fp, l, section)) return false;
            if (l == end) return true;
            if (!take(l)) return false;
        }
    }

    bool header() {
        Source fp(data, size, true);
        std::string first;
        if (!line(fp, first, "[GLOBAL]")) return false;
        if (first != "[GLOBAL]") return fail("no [GLOBAL] at the start");
        long long sampling = 0, fperiod = 0, nstreams = 0;
        Position type;
        const bool global = eachLine(fp, "[GLOBAL]", "[STREAM]", [&](const std::string& l) {
            size_t r;
            if (startsWith(l, "SAMPLING_FREQUENCY:", r))
                return number(l.substr(r), "[GLOBAL] SAMPLING_FREQUENCY", sampling);
            if (startsWith(l, "FRAME_PERIOD:", r)) return number(l.substr(r), "[GLOBAL] FRAME_PERIOD", fperiod);
            if (startsWith(l, "NUM_STATES:", r)) return number(l.substr(r), "[GLOBAL] NUM_STATES", numStates);
            if (startsWith(l, "NUM_STREAMS:", r)) return number(l.substr(r), "[GLOBAL] NUM_STREAMS", nstreams);
            if (startsWith(l, "STREAM_TYPE:", r))
                type = {true, l.substr(r)};
            else if (startsWith(l, "GV_OFF_CONTEXT:", r))
                gvOff = {true, l.substr(r)};
            return true;
        });
        if (!global) return false;
        if (sampling <= 0) return fail("[GLOBAL] SAMPLING_FREQUENCY missing or not positive");
        if (fperiod <= 0) return fail("[GLOBAL] FRAME_PERIOD missing or not positive");
        // Synthesis allocates a frame period of samples per frame: a period
        // longer than a second is damage, not a voice.
        if (sampling > 384000 || fperiod > sampling)
            return fail("[GLOBAL] SAMPLING_FREQUENCY or FRAME_PERIOD out of range");
        if (numStates <= 0) return fail("[GLOBAL] NUM_STATES missing or not positive");
        // The engine synthesizes from spectrum and F0, with a low-pass filter
        // as an optional third stream; other counts make it exit().
        if (nstreams != 2 && nstreams != 3) return fail("[GLOBAL] NUM_STREAMS is not 2 or 3");
        if (!type.given) return fail("[GLOBAL] STREAM_TYPE missing");
        size_t at = 0;
        for (long long j = 0; j < nstreams; ++j) {
            Stream s;
            if (!stringToken(type.text, at, s.name, ','))
                return fail("[GLOBAL] STREAM_TYPE names fewer than NUM_STREAMS streams");
            s.shown = shown(s.name);
            streams.push_back(s);
        }

        const bool stream = eachLine(fp, "[STREAM]", "[POSITION]", [&](const std::string& l) {
            size_t r;
            std::string v;
            Stream* s = nullptr;
            if (startsWith(l, "VECTOR_LENGTH[", r) && (s = streamKey(l, r, v)))
                return number(v, "[STREAM] VECTOR_LENGTH[" + s->shown + "]", s->vectorLength);
            if (startsWith(l, "IS_MSD[", r) && (s = streamKey(l, r, v)))
                s->msd = !v.empty() && v[0] == '1';
            else if (startsWith(l, "NUM_WINDOWS[", r) && (s = streamKey(l, r, v)))
                return number(v, "[STREAM] NUM_WINDOWS[" + s->shown + "]", s->numWindows);
            else if (startsWith(l, "USE_GV[", r) && (s = streamKey(l, r, v)))
                s->useGv = !v.empty() && v[0] == '1';
            else if (startsWith(l, "OPTION[", r) && (s = streamKey(l, r, v)))
                s->option = true;
            return true;
        });
        if (!stream) return false;
        for (Stream& s : streams) {
            if (s.vectorLength <= 0) return fail("[STREAM] VECTOR_LENGTH[" + s.shown + "] missing or not positive");
            if (s.numWindows <= 0) return fail("[STREAM] NUM_WINDOWS[" + s.shown + "] missing or not positive");
            // The engine makes room for the windows before it reads where
            // they are; a header line cannot list more than this many.
            if (s.numWindows > static_cast<long long>(maxToken / 4))
                return fail("[STREAM] NUM_WINDOWS[" + s.shown + "] is more than a [POSITION] line can list");
        }
        // The engine looks for its spectrum options with strstr in the first
        // stream's OPTION, which must therefore exist.
        if (!streams[0].option) return fail("[STREAM] OPTION[" + streams[0].shown + "] missing");
        if (streams[1].vectorLength != 1) return fail("[STREAM] VECTOR_LENGTH[" + streams[1].shown + "] is not 1");
        if (streams.size() == 3 && streams[2].vectorLength % 2 == 0)
            return fail("[STREAM] VECTOR_LENGTH[" + streams[2].shown + "] is not odd");

        const bool position = eachLine(fp, "[POSITION]", "[DATA]", [&](const std::string& l) {
            size_t r;
            std::string v;
            Stream* s = nullptr;
            static const struct {
                const char* key;
                Position Stream::*field;
            } blocks[] = {{"STREAM_PDF[", &Stream::pdf},
                          {"STREAM_TREE[", &Stream::tree},
                          {"GV_PDF[", &Stream::gvPdf},
                          {"GV_TREE[", &Stream::gvTree}};
            if (startsWith(l, "DURATION_PDF:", r)) {
                durPdf = {true, l.substr(r)};
            } else if (startsWith(l, "DURATION_TREE:", r)) {
                durTree = {true, l.substr(r)};
            } else if (startsWith(l, "STREAM_WIN[", r) && (s = streamKey(l, r, v))) {
                // The engine overwrites the windows of an earlier line without freeing them.
                if (!s->win.empty()) return fail("[POSITION] STREAM_WIN[" + s->shown + "] given twice");
                s->win.resize(static_cast<size_t>(s->numWindows));
                size_t i = 0;
                std::string w;
                for (std::string& slot : s->win) {
                    if (stringToken(v, i, w, ','))
                        slot = w;
                    else
                        s->winShort = true;
                }
            } else {
                for (const auto& b : blocks)
                    if (startsWith(l, b.key, r) && (s = streamKey(l, r, v))) (s->*b.field) = {true, v};
            }
            return true;
        });
        if (!position) return false;
        dataStart = fp.offset();
        return true;
    }

    // --- the data ---------------------------------------------------------
    struct Block {
        const unsigned char* bytes = nullptr;
        size_t size = 0;
    };

    // A [POSITION] range "start-end": byte offsets from the start of the data, both included.
    bool range(const std::string& key, const std::string& text, Block& out) {
        size_t dash = text.find('-');
        auto digits = [](const std::string& s) {
            return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string::npos;
        };
        if (dash == std::string::npos || !digits(text.substr(0, dash)) || !digits(text.substr(dash + 1)))
            return fail("[POSITION] " + key + " is not a range start-end");
        const unsigned long long s = std::strtoull(text.substr(0, dash).c_str(), nullptr, 10);
        const unsigned long long e = std::strtoull(text.substr(dash + 1).c_str(), nullptr, 10);
        if (s > INT_MAX || e > INT_MAX || s > e)
            return fail("[POSITION] " + key + " " + text + " is not a range start-end");
        if (e >= size - dataStart)
            return fail("[POSITION] " + key + " " + text + " past the end of the file (" +
                        std::to_string(size - dataStart) + " bytes of data)");
        out.bytes = data + dataStart + s;
        out.size = static_cast<size_t>(e - s + 1);
        return true;
    }

    bool tokenFail(Tok t, const std::string& key, const Source& fp) {
        unsafeSeen = unsafeSeen || t == Tok::unsafe;
        if (t == Tok::unsafe)
            return fail("[DATA] " + key + " token at byte " + std::to_string(fp.offset()) + " is longer than " +
                        std::to_string(maxToken) + " bytes or its quote is not closed");
        return fail("[DATA] " + key + " ends inside a question or tree");
    }

    // HTS_Question_load after the "QS": the name and the pattern list.
    bool question(Source& fp, const std::string& key, std::unordered_set<std::string_view>& names) {
        std::string_view b;
        Tok t = patternToken(fp, b);
        if (t != Tok::ok) return tokenFail(t, key, fp);
        names.insert(cstr(b));
        if ((t = patternToken(fp, b)) != Tok::ok) return tokenFail(t, key, fp);
        if (cstr(b) != "{") return true;
        for (;;) {
            if ((t = patternToken(fp, b)) != Tok::ok) return tokenFail(t, key, fp);
            if ((t = patternToken(fp, b)) != Tok::ok) return tokenFail(t, key, fp);
            if (cstr(b) == "}") return true;
        }
    }

    // HTS_Tree_parse_pattern on the tree's name, which it cuts up in place.
    bool treePatterns(std::string& buff, Tree& tree, const std::string& key) {
        std::string s(cstr(buff));
        size_t left = s.find('{');
        if (left == std::string::npos) {
            tree.catchAll = true;
            return true;
        }
        size_t str = left + 1;
        if (str < s.size() && s[str] == '(') ++str;
        size_t right = s.rfind('}');
        if (right == std::string::npos || right < str)
            return fail("[DATA] " + key + " tree name " + shown(s) + " has no closing brace");
        if (str < right && s[right - 1] == ')') --right;
        s[right] = ',';
        for (size_t comma; (comma = s.find(',', str)) != std::string::npos; str = comma + 1) {
            if (s.compare(str, comma - str, "*") == 0) tree.catchAll = true;
            s[comma] = '\0';
        }
        buff = s;
        return true;
    }

    // HTS_name2num: the number at the end of a leaf's name.
    bool leafNumber(std::string_view name, size_t& pdf, const std::string& key) {
        size_t i = name.size();
        while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
        // An empty or all-digit name sends the engine's backward scan off the front of its buffer.
        if (i == 0) return fail("[DATA] " + key + " tree leaf \"" + shown(name) + "\" has no name before its number");
        long long n;
        if (!number(name.substr(i), "[DATA] " + key + " tree leaf number", n)) return false;
        pdf = static_cast<size_t>(n);  // digits only: never negative
        return true;
    }

    static bool isNum(std::string_view s) { return s.find_first_not_of("0123456789-") == std::string::npos; }

    // HTS_Tree_load: the body after the tree's name.
    bool treeBody(Source& fp, Tree& tree, const std::unordered_set<std::string_view>& names, const std::string& key) {
        std::string_view b;
        Tok t = patternToken(fp, b);
        if (t != Tok::ok) return tokenFail(t, key, fp);
        tree.nodes.assign(1, Node());
        if (cstr(b) != "{") return leafNumber(cstr(b), tree.nodes[0].pdf, key);
        // The engine finds a node by walking its list from the newest node;
        // the newest node of each index is the one it meets first.
        std::unordered_map<long long, int> newest{{0, 0}};
        while ((t = patternToken(fp, b)) == Tok::ok && cstr(b) != "}") {
            long long index;
            if (!number(cstr(b), "[DATA] " + key + " tree node", index)) return false;
            auto found = newest.find(index);
            if (found == newest.end())
                return fail("[DATA] " + key + " tree refers to node " + std::to_string(index) + " before making it");
            const int node = found->second;
            if ((t = patternToken(fp, b)) != Tok::ok) return tokenFail(t, key, fp);
            if (!names.count(cstr(b))) return fail("[DATA] " + key + " tree asks an unknown question");
            int kids[2];
            for (int& kid : kids) {
                if ((t = patternToken(fp, b)) != Tok::ok) return tokenFail(t, key, fp);
                Node child;
                const std::string_view c = cstr(b);
                if (isNum(c)) {
                    if (!number(c, "[DATA] " + key + " tree node", child.index)) return false;
                } else if (!leafNumber(c, child.pdf, key))
                    return false;
                tree.nodes.push_back(child);
                kid = static_cast<int>(tree.nodes.size() - 1);
                newest[child.index] = kid;
            }
            Node& n = tree.nodes[static_cast<size_t>(node)];
            n.quest = true;
            n.no = kids[0];
            n.yes = kids[1];
        }
        if (t == Tok::unsafe) return tokenFail(t, key, fp);
        return true;
    }

    // HTS_Model_load_tree: questions and trees until the end of the block.
    bool trees(const Block& blk, const std::string& key, std::vector<Tree>& out) {
        Source fp(blk.bytes, blk.size, false);
        std::unordered_set<std::string_view> names;
        // The engine keeps its token buffer from one round to the next and
        // does not look whether a token was read: the first one must be.
        std::string buff;
        bool first = true;
        while (!fp.eof()) {
            std::string_view tok;
            Tok t = patternToken(fp, tok);
            if (t == Tok::unsafe || (first && t == Tok::none)) return tokenFail(t, key, fp);
            if (t == Tok::ok) buff.assign(tok);
            first = false;
            const std::string c(cstr(buff));
            if (c == "QS" && !question(fp, key, names)) return false;
            size_t open = c.find('['), state = 0;
            if (open != std::string::npos && c.find(']', open + 1) != std::string::npos) {
                long long n;
                if (!number(c.substr(open + 1), "[DATA] " + key + " tree state", n)) return false;
                state = static_cast<size_t>(n);
            }
            if (state == 0) continue;
            Tree tree;
            tree.state = state;
            if (!treePatterns(buff, tree, key) || !treeBody(fp, tree, names, key)) return false;
            out.push_back(std::move(tree));
        }
        return true;
    }

    // One model: its PDF block against its trees' count, its leaves against
    // its PDF counts, and a tree for every state the engine will ask.
    bool model(const std::string& pdfKey, const Position& pdf, const std::string& treeKey, const Position& tree,
               long long vectorLength, long long windows, bool msd, size_t firstState, size_t lastState) {
        std::vector<Tree> ts;
        Block blk;
        if (tree.given && (!range(treeKey, tree.text, blk) || !trees(blk, treeKey, ts))) return false;
        const size_t ntree = ts.empty() ? 1 : ts.size();
        if (!range(pdfKey, pdf.text, blk)) return false;
        if (blk.size < 4 * ntree)
            return fail("[DATA] " + pdfKey + " holds " + std::to_string(blk.size) +
                        " bytes, too few for the PDF counts of " + std::to_string(ntree) + " trees");
        // The bytes the counts ask for, counted in 64 bits on every processor
        // (so the message is the same everywhere); a count past them is
        // more than any file holds.
        bool past = false;
        uint64_t len = 0, need = 0;
        past |= __builtin_mul_overflow(static_cast<uint64_t>(vectorLength), static_cast<uint64_t>(windows), &len);
        past |= __builtin_mul_overflow(len, uint64_t{2}, &len);
        past |= __builtin_add_overflow(len, uint64_t{msd ? 1u : 0u}, &len);
        past |= __builtin_mul_overflow(uint64_t{4}, static_cast<uint64_t>(ntree), &need);
        std::vector<uint32_t> npdf(ntree);
        for (size_t i = 0; i < ntree; ++i) {
            const unsigned char* p = blk.bytes + 4 * i;
            npdf[i] = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
            // A zero count makes the engine exit().
            if (npdf[i] == 0) return fail("[DATA] " + pdfKey + " tree " + std::to_string(i + 1) + " has no PDF");
            uint64_t bytes = 0;
            past |= __builtin_mul_overflow(uint64_t{npdf[i]}, len, &bytes);
            past |= __builtin_mul_overflow(bytes, uint64_t{4}, &bytes);
            past |= __builtin_add_overflow(need, bytes, &need);
        }
        if (past || need != blk.size)
            return fail("[DATA] " + pdfKey + " holds " + std::to_string(blk.size) + " bytes, its counts need " +
                        (past ? std::string("more than 2^64") : std::to_string(need)));
        for (size_t i = 0; i < ts.size(); ++i) {
            std::vector<int> todo{0};
            while (!todo.empty()) {
                const Node& n = ts[i].nodes[static_cast<size_t>(todo.back())];
                todo.pop_back();
                if (n.quest) {
                    todo.push_back(n.yes);
                    todo.push_back(n.no);
                } else if (n.pdf < 1 || n.pdf > npdf[i]) {
                    return fail("[DATA] " + treeKey + " tree " + std::to_string(i + 1) + " leads to PDF " +
                                std::to_string(n.pdf) + " of " + std::to_string(npdf[i]));
                }
            }
        }
        // A state no tree takes makes the engine index one tree past its table.
        if (!ts.empty() && lastState - firstState + 1 > ts.size())
            return fail("[DATA] " + treeKey + " has fewer trees than states");
        for (size_t s = firstState; !ts.empty() && s <= lastState; ++s) {
            bool taken = false;
            for (const Tree& t : ts) taken = taken || (t.state == s && t.catchAll);
            if (!taken) return fail("[DATA] " + treeKey + " has no tree for every label of state " + std::to_string(s));
        }
        return true;
    }

    // HTS_Window_load: a size, then that many coefficients.
    bool window(const std::string& key, const std::string& text) {
        Block blk;
        if (!range(key, text, blk)) return false;
        Source fp(blk.bytes, blk.size, false);
        std::string_view b;
        Tok t = plainToken(fp, b);
        if (t == Tok::unsafe)
            return fail("[DATA] " + key + " token longer than " + std::to_string(maxToken) + " bytes");
        long long n = 0;
        if (t == Tok::ok && !number(cstr(b), "[DATA] " + key + " window size", n)) return false;
        if (n <= 0) return fail("[DATA] " + key + " window size missing or not positive");
        for (long long i = 0; i < n; ++i) {
            if ((t = plainToken(fp, b)) == Tok::unsafe)
                return fail("[DATA] " + key + " token longer than " + std::to_string(maxToken) + " bytes");
            if (t == Tok::none) return fail("[DATA] " + key + " holds fewer coefficients than its size");
        }
        return true;
    }

    bool models() {
        if (!durPdf.given) return fail("[POSITION] DURATION_PDF missing");
        const size_t lastState = static_cast<size_t>(numStates) + 1;
        if (!model("DURATION_PDF", durPdf, "DURATION_TREE", durTree, numStates, 1, false, 2, 2)) return false;
        for (Stream& s : streams) {
            const std::string k = "[" + s.shown + "]";
            if (s.winShort || s.win.size() != static_cast<size_t>(s.numWindows))
                return fail("[POSITION] STREAM_WIN" + k + " lists fewer than NUM_WINDOWS windows");
            for (size_t w = 0; w < s.win.size(); ++w)
                if (!window("STREAM_WIN" + k + " " + std::to_string(w + 1), s.win[w])) return false;
            if (!s.pdf.given) return fail("[POSITION] STREAM_PDF" + k + " missing");
            if (!model("STREAM_PDF" + k, s.pdf, "STREAM_TREE" + k, s.tree, s.vectorLength, s.numWindows, s.msd, 2,
                       lastState))
                return false;
            Block blk;
            if (s.useGv) {
                if (!s.gvPdf.given) return fail("[POSITION] GV_PDF" + k + " missing");
                if (!model("GV_PDF" + k, s.gvPdf, "GV_TREE" + k, s.gvTree, s.vectorLength, 1, false, 2, 2))
                    return false;
            } else if ((s.gvPdf.given && !range("GV_PDF" + k, s.gvPdf.text, blk)) ||
                       (s.gvTree.given && !range("GV_TREE" + k, s.gvTree.text, blk))) {
                // Read by the engine even when it does not use them.
                return false;
            }
        }
        if (gvOff.given) {
            // The engine parses the context as the question "GV-Off { ... }", its final 0 byte included.
            std::string q = "GV-Off { " + gvOff.text + " }";
            q += '\0';
            Source fp(reinterpret_cast<const unsigned char*>(q.data()), q.size(), false);
            std::unordered_set<std::string_view> names;
            // A context the engine cannot parse is dropped by it; only one that
            // makes it run off its buffer is refused.
            if (!question(fp, "GV_OFF_CONTEXT", names) && unsafeSeen) {
                why = "[GLOBAL] GV_OFF_CONTEXT has an unclosed quote";
                return false;
            }
            why.clear();
        }
        return true;
    }

    const std::string& name;
    const unsigned char* data;
    size_t size;
    std::string why;
    bool unsafeSeen = false;  // a token the engine would read past its buffer

    long long numStates = 0;
    std::vector<Stream> streams;
    Position gvOff;
    Position durPdf, durTree;
    size_t dataStart = 0;
};

}  // namespace

std::string HTSVoiceCheck::checkBytes(const std::string& name, const unsigned char* data, size_t size) {
    return Checker(name, data, size).run();
}

std::string HTSVoiceCheck::check(const std::string& path) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // Mapped rather than read: the check then costs no copy of the voice,
    // and the engine's own read finds the pages already in memory.  Opened
    // as a data file, so a FIFO in its place is refused at once.
    DataFile file(path);
    if (!file.isOpen()) return name + ": " + file.problem();
    const size_t size = file.size();
    if (size == 0) return name + ": empty file";
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.descriptor(), 0);
    if (map == MAP_FAILED) return name + ": cannot be read";
    std::string why = checkBytes(name, static_cast<const unsigned char*>(map), size);
    munmap(map, size);
    return why;
}

bool HTSVoiceCheck::fits(const std::string& path) {
    const std::string why = check(path);
    if (why.empty()) return true;
    EttsLog::format("Error: HTS voices cannot be loaded. (%s)", why.c_str());
    return false;
}
