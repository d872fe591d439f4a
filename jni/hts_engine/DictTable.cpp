#include "DictTable.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace {

// The most fields a layout may have; the dictionaries use six and four.
const size_t MAX_FIELDS = 8;

// Input is taken in slices of this size; a longer line widens the slice.
const size_t SLICE = 65536;

// Entries are named by their pool offset, so the pool must stay below the
// largest offset an entry can have.
const size_t POOL_LIMIT = UINT32_MAX - 1;

}  // namespace

DictTable::DictTable(const Layout& l) : layout(l) {
    if (layout.fields > MAX_FIELDS) layout.fields = MAX_FIELDS;
    if (layout.fields < 2) layout.fields = 2;
    if (layout.codes + 2 > layout.fields) layout.codes = layout.fields - 2;  // at least one string field
}

void DictTable::clear() {
    // swap, not clear(): a replaced dictionary must give its memory back.
    std::vector<char>().swap(pool);
    std::vector<uint8_t>().swap(tags);
    std::vector<Entry>().swap(slots);
    mask = 0;
    lines = 0;
    maxKeyLen = 0;
    carryAt = 0;
    carryLen = 0;
    tooLarge = false;
}

size_t DictTable::memoryBytes() const {
    return pool.capacity() + tags.capacity() + slots.capacity() * sizeof(Entry);
}

void DictTable::putVarint(size_t v) {
    while (v >= 0x80) {
        pool.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    pool.push_back(static_cast<char>(v));
}

size_t DictTable::getVarint(const char*& p) {
    size_t v = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = static_cast<unsigned char>(*p++);
        v |= static_cast<size_t>(b & 0x7F) << shift;
        if (b < 0x80) return v;
    }
}

void DictTable::putText(const char* p, size_t n) {
    putVarint(n);
    pool.insert(pool.end(), p, p + n);
    if (layout.cStrings) pool.push_back(0);
}

// The fields of a line, as the dictionaries have always been read: a field
// the line does not reach repeats the last field read from the line, and an
// empty line has an empty key and repeats, in every other field, the last
// field read from the line before.
void DictTable::addLine(const char* p, size_t n) {
    // A CR ending the line belongs to a CRLF line end, never to the last field.
    if (n > 0 && p[n - 1] == '\r') --n;
    const size_t count = layout.fields;
    const char* fp[MAX_FIELDS];
    size_t fn[MAX_FIELDS];
    size_t lastRead = 0;
    std::string carry;  // only an empty line needs it, and then the pool may move under it
    if (n == 0) {
        carry.assign(pool.data() + carryAt, carryLen);
        for (size_t i = 1; i < count; ++i) {
            fp[i] = carry.data();
            fn[i] = carry.size();
        }
        fp[0] = "";
        fn[0] = 0;
        lastRead = 0;
    } else {
        const char* start = p;
        const char* end = p + n;
        size_t i = 0;
        // Fields are short: a plain scan beats a memchr call per field.
        for (const char* q = p; i + 1 < count && q != end; ++q) {
            if (*q == '\t') {
                fp[i] = start;
                fn[i++] = static_cast<size_t>(q - start);
                start = q + 1;
            }
        }
        fp[i] = start;
        fn[i] = static_cast<size_t>(end - start);
        lastRead = i;
        for (++i; i < count; ++i) {
            fp[i] = fp[lastRead];
            fn[i] = fn[lastRead];
        }
    }
    const size_t firstText = 1 + layout.codes;
    // Every string field is the same field when the line stops before the
    // second of them, or for an empty line.
    const bool single = n == 0 || lastRead <= firstText;

    // A key-only line stores its key twice; an empty line, the carried field.
    if (pool.size() + 2 * n + carryLen + 16 * count + 8 > POOL_LIMIT) {
        tooLarge = true;
        return;
    }
    pool.insert(pool.end(), LINK_BYTES, 0);
    for (size_t c = 1; c <= layout.codes; ++c) pool.push_back(fn[c] ? fp[c][0] : 0);
    putVarint(fn[0] * 2 + (single ? 1 : 0));
    pool.insert(pool.end(), fp[0], fp[0] + fn[0]);
    const size_t last = single ? firstText : count - 1;
    for (size_t f = firstText; f <= last; ++f) putText(fp[f], fn[f]);
    // The last stored field is the last field read: an empty line repeats it.
    carryLen = fn[last];
    carryAt = pool.size() - carryLen - (layout.cStrings ? 1 : 0);
    if (fn[0] > maxKeyLen) maxKeyLen = fn[0];
    ++lines;
}

bool DictTable::read(std::streambuf& text, size_t sizeHint) {
    clear();
    // Entries are about as long as their lines; reserving a little more than
    // the text costs nothing that is not written.
    if (sizeHint > 0) pool.reserve(sizeHint + sizeHint / 4 + 4096);
    std::vector<char> slice(SLICE);
    size_t have = 0;
    for (;;) {
        const std::streamsize got = text.sgetn(slice.data() + have, static_cast<std::streamsize>(slice.size() - have));
        if (got <= 0) break;
        have += static_cast<size_t>(got);
        const char* p = slice.data();
        const char* end = p + have;
        for (;;) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (lf == nullptr) break;
            addLine(p, static_cast<size_t>(lf - p));
            p = lf + 1;
        }
        if (tooLarge) break;
        have = static_cast<size_t>(end - p);
        std::memmove(slice.data(), p, have);
        if (have == slice.size()) slice.resize(slice.size() * 2);
    }
    // A last line without a line feed counts, as getline reads it.
    if (have > 0 && !tooLarge) addLine(slice.data(), have);
    if (tooLarge || !buildIndex()) {
        clear();
        return false;
    }
    return true;
}

size_t DictTable::hashOf(const char* key, size_t len) {
    return std::hash<std::string_view>()(std::string_view(key, len));
}

DictTable::Text DictTable::keyOf(Entry e, const char** after, bool* single) const {
    const char* p = pool.data() + e + LINK_BYTES + layout.codes;
    const size_t v = getVarint(p);
    if (single) *single = (v & 1) != 0;
    if (after) *after = p + (v >> 1);
    return Text{p, v >> 1};
}

bool DictTable::buildIndex() {
    if (lines >= POOL_LIMIT / 2) return false;
    // Sized once from the line count: at most two thirds full, so a missing
    // key ends its probe after a few slots.
    size_t size = 16;
    while (size < lines + lines / 2) size *= 2;
    tags.assign(size, 0);
    slots.assign(size, noEntry);
    mask = size - 1;
    const size_t strings = layout.fields - 1 - layout.codes;
    // Walking the pool in file order makes every key's latest line the one
    // the index keeps, each linked to the one before.
    for (size_t at = 0; at < pool.size();) {
        const Entry e = static_cast<Entry>(at);
        const char* after;
        bool single;
        const Text key = keyOf(e, &after, &single);
        const size_t h = hashOf(key.p, key.len);
        const uint8_t tag = static_cast<uint8_t>(1 + (h >> 56) % 255);
        Entry previous = noEntry;
        size_t i = h & mask;
        for (; tags[i] != 0; i = (i + 1) & mask) {
            if (tags[i] != tag) continue;
            const Text other = keyOf(slots[i], nullptr, nullptr);
            if (other.len == key.len && std::memcmp(other.p, key.p, key.len) == 0) {
                previous = slots[i];
                break;
            }
        }
        tags[i] = tag;
        slots[i] = e;
        std::memcpy(&pool[at], &previous, LINK_BYTES);
        const char* p = after;
        for (size_t s = single ? 1 : strings; s > 0; --s) {
            const size_t n = getVarint(p);
            p += n + (layout.cStrings ? 1 : 0);
        }
        at = static_cast<size_t>(p - pool.data());
    }
    return true;
}

DictTable::Entry DictTable::find(const char* key, size_t len) const {
    if (lines == 0 || len > maxKeyLen) return noEntry;
    const size_t h = hashOf(key, len);
    const uint8_t tag = static_cast<uint8_t>(1 + (h >> 56) % 255);
    for (size_t i = h & mask; tags[i] != 0; i = (i + 1) & mask) {
        if (tags[i] != tag) continue;
        const Text k = keyOf(slots[i], nullptr, nullptr);
        if (k.len == len && std::memcmp(k.p, key, len) == 0) return slots[i];
    }
    return noEntry;
}

DictTable::Entry DictTable::earlier(Entry e) const {
    Entry link;
    std::memcpy(&link, pool.data() + e, LINK_BYTES);
    return link;
}

DictTable::Text DictTable::text(Entry e, size_t i) const {
    const char* p;
    bool single;
    keyOf(e, &p, &single);
    if (single) i = 0;
    for (;; --i) {
        const size_t n = getVarint(p);
        if (i == 0) return Text{p, n};
        p += n + (layout.cStrings ? 1 : 0);
    }
}
