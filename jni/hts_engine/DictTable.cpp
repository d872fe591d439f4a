#include "DictTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

// The most fields a layout may have; the dictionaries use six and four.
const size_t MAX_FIELDS = 8;

// Input is taken in slices of this size; a longer line widens the slice.
const size_t SLICE = 65536;

// Short fields are copied as one block of this size, so the bytes after
// every field must be readable: a slice has this much room after its end,
// and the pool after what an entry writes.
const size_t COPY_BLOCK = 16;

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
    // Freed, not kept: an emptied analyser gives its memory back.
    pool.reset();
    poolCap = 0;
    std::vector<uint8_t>().swap(tags);
    std::vector<Entry>().swap(slots);
    std::vector<bool>().swap(keyLengths);
    mask = 0;
    resetCounts();
}

void DictTable::resetCounts() {
    poolUsed = 0;
    lines = 0;
    keys = 0;
    maxKeyLen = 0;
    textBytes = 0;
    tooLarge = false;
    overBudget = false;
    overLength = false;
    pending = noEntry;
}

size_t DictTable::memoryBytes() const {
    return poolCap + tags.capacity() + slots.capacity() * sizeof(Entry);
}

bool DictTable::reservePool(size_t more) {
    if (more > POOL_LIMIT - poolUsed) return false;
    if (poolUsed + more <= poolCap) return true;
    // realloc, not a vector: a large block grows in place by remapping, and
    // nothing is zero-filled, so only what is written becomes resident.
    size_t cap = poolCap < 4096 ? 4096 : poolCap * 2;
    if (cap < poolUsed + more) cap = poolUsed + more;
    char* grown = static_cast<char*>(std::realloc(pool.get(), cap));
    if (grown == nullptr) return false;
    pool.release();
    pool.reset(grown);
    poolCap = cap;
    return true;
}

char* DictTable::putVarint(char* w, size_t v) {
    while (v >= 0x80) {
        *w++ = static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    *w++ = static_cast<char>(v);
    return w;
}

size_t DictTable::getVarint(const char*& p) {
    size_t v = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = static_cast<unsigned char>(*p++);
        v |= static_cast<size_t>(b & 0x7F) << shift;
        if (b < 0x80) return v;
    }
}

char* DictTable::putBytes(char* w, const char* p, size_t n) {
    // Most fields are a few bytes: one fixed-size copy beats a loop or a
    // call; what it writes past the field the next field overwrites.
    if (n <= COPY_BLOCK)
        std::memcpy(w, p, COPY_BLOCK);
    else
        std::memcpy(w, p, n);
    return w + n;
}

char* DictTable::putText(char* w, const char* p, size_t n) const {
    w = putBytes(putVarint(w, n), p, n);
    if (layout.cStrings) *w++ = 0;
    return w;
}

// The fields of a line: a field the line does not reach repeats the last
// field read from the line; an empty line holds nothing and is skipped.  fp
// and fn hold the read fields' bytes and lengths, lastRead the index of the
// last one.  Only the string fields that differ are stored: a repeated field
// (whether the line stops short of it or repeats it itself) is the last one
// stored, and a line of only its key has the key in every field.
void DictTable::addLine(const char** fp, size_t* fn, size_t lastRead) {
    if (lastRead == 0 && fn[0] == 0) return;
    const size_t firstText = 1 + layout.codes;
    size_t from = firstText, stored = 0;
    if (lastRead >= firstText) {
        stored = lastRead - firstText + 1;
        while (stored > 1 && fn[from + stored - 1] == fn[from + stored - 2] &&
               std::memcmp(fp[from + stored - 1], fp[from + stored - 2], fn[from + stored - 1]) == 0)
            --stored;
    } else if (lastRead > 0) {
        // Stopped among the codes: its last field is every string field.
        from = lastRead;
        stored = 1;
    }
    const size_t term = layout.cStrings ? 1 : 0;
    size_t n = LINK_BYTES + layout.codes + 10 + fn[0] + term;
    for (size_t i = 0; i < stored; ++i) n += 10 + fn[from + i] + term;
    if (!reservePool(n + COPY_BLOCK)) {
        tooLarge = true;
        return;
    }
    const size_t at = poolUsed;
    char* w = pool.get() + at + LINK_BYTES;
    for (size_t c = 1; c <= layout.codes; ++c) {
        const size_t f = c <= lastRead ? c : lastRead;
        *w++ = fn[f] ? fp[f][0] : 0;
    }
    w = putVarint(w, fn[0] * STORED_SPAN + stored);
    w = putBytes(w, fp[0], fn[0]);
    if (stored == 0 && layout.cStrings) *w++ = 0;
    for (size_t i = 0; i < stored; ++i) w = putText(w, fp[from + i], fn[from + i]);
    poolUsed = static_cast<size_t>(w - pool.get());
    if (fn[0] > maxKeyLen) maxKeyLen = fn[0];
    if (fn[0] >= keyLengths.size()) keyLengths.resize(fn[0] + 1, false);
    keyLengths[fn[0]] = true;
    // Never more than two thirds full while the memory allows, so a missing
    // key ends its probe after a few slots; a text of very short lines may
    // fill it further, up to seven eighths.
    if ((keys + 2) * 3 > tags.size() * 2 && !sizeIndex(2 * keys + 16) && (keys + 2) * 8 > tags.size() * 7) {
        overBudget = tooLarge = true;
        return;
    }
    if (poolUsed + indexBytes(tags.size()) > budget()) {
        overBudget = tooLarge = true;
        return;
    }
    // Each line is indexed while the next one is parsed: the slot it goes
    // to is fetched from memory meanwhile.
    const uint32_t h = hashOf(fp[0], fn[0]);
    __builtin_prefetch(&tags[h & mask]);
    __builtin_prefetch(&slots[h & mask]);
    if (pending != noEntry) index(pending, pendingHash);
    pending = static_cast<Entry>(at);
    pendingHash = h;
    ++lines;
}

namespace {

// Marks every byte of w that is a TAB or an LF with its high bit, and no
// other byte (exact, without the borrow of the shorter zero-byte test).
inline uint64_t delimiters(uint64_t w) {
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t tabs = w ^ 0x0909090909090909ULL;
    const uint64_t lfs = w ^ 0x0A0A0A0A0A0A0A0AULL;
    const uint64_t tabZero = ~(((tabs & low7) + low7) | tabs | low7);
    const uint64_t lfZero = ~(((lfs & low7) + low7) | lfs | low7);
    return tabZero | lfZero;
}

}  // namespace

const char* DictTable::cutLines(const char* p, const char* end) {
    const size_t maxTabs = layout.fields - 1;
    const char* fp[MAX_FIELDS];
    size_t fn[MAX_FIELDS];
    const char* lineStart = p;
    const char* fieldStart = p;
    size_t field = 0;
    // One delimiter at a time, TAB or LF; the last field takes the rest of
    // the line, TABs included.
    auto delimiter = [&](const char* d) {
        if (*d == '\t') {
            if (field < maxTabs) {
                fp[field] = fieldStart;
                fn[field++] = static_cast<size_t>(d - fieldStart);
                fieldStart = d + 1;
            }
            return;
        }
        fp[field] = fieldStart;
        fn[field] = static_cast<size_t>(d - fieldStart);
        // A CR ending the line belongs to a CRLF line end, never to the last field.
        if (d > lineStart && d[-1] == '\r') --fn[field];
        addLine(fp, fn, field);
        lineStart = fieldStart = d + 1;
        field = 0;
    };
    const char* q = p;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Eight bytes a step: delimiters are rare, and a byte loop would
    // branch on every byte.
    for (; end - q >= 8; q += 8) {
        uint64_t w;
        std::memcpy(&w, q, 8);
        for (uint64_t m = delimiters(w); m != 0; m &= m - 1) delimiter(q + (__builtin_ctzll(m) >> 3));
    }
#endif
    for (; q != end; ++q) {
        if (*q == '\t' || *q == '\n') delimiter(q);
    }
    return lineStart;
}

size_t DictTable::budget() const {
    return 2 * textBytes + BUDGET_SLACK;
}

size_t DictTable::indexBytes(size_t slotCount) {
    return slotCount * (sizeof(uint8_t) + sizeof(Entry));
}

bool DictTable::read(std::streambuf& text, size_t sizeHint) {
    // The pool is written over in place: a reload never holds a second
    // copy, and its pages are already there.  The index is made anew, to
    // the size of this text, within its memory budget.
    resetCounts();
    keyLengths.clear();
    std::vector<uint8_t>().swap(tags);
    std::vector<Entry>().swap(slots);
    mask = 0;
    if (sizeHint > MAX_TEXT) {
        overLength = true;
        return false;
    }
    // Entries are about as long as their lines; reserving a little more than
    // the text costs nothing that is not written.
    if (sizeHint > 0 && !reservePool(sizeHint + sizeHint / 4 + 4096)) return false;
    std::vector<char> slice(SLICE + COPY_BLOCK, 0);
    size_t have = 0;
    bool first = true;
    for (;;) {
        const size_t room = slice.size() - COPY_BLOCK - have;
        const std::streamsize got = text.sgetn(slice.data() + have, static_cast<std::streamsize>(room));
        if (got <= 0) break;
        have += static_cast<size_t>(got);
        textBytes += static_cast<size_t>(got);
        // A member's trailer may promise little and the text go on: the
        // bound holds for what comes, not only for what was announced.
        if (textBytes > MAX_TEXT) {
            overLength = tooLarge = true;
            break;
        }
        const char* rest = cutLines(slice.data(), slice.data() + have);
        if (tooLarge) break;
        if (first && sizeHint > 0) {
            // The first slice tells how long the lines are, and so how many
            // the whole text holds.
            const size_t cut = static_cast<size_t>(rest - slice.data());
            uint64_t expected = cut > 0 ? static_cast<uint64_t>(lines) * (sizeHint / cut + 1) + 16 : 16;
            if (expected > sizeHint + 16) expected = sizeHint + 16;  // a line takes a byte at least
            sizeIndex(static_cast<size_t>(expected));
        }
        first = false;
        // The unfinished line moves to the front and is cut again whole.
        have = static_cast<size_t>(slice.data() + have - rest);
        std::memmove(slice.data(), rest, have);
        // A slice never grows much past the text a dictionary may hold.
        if (have == slice.size() - COPY_BLOCK) slice.resize(std::min(2 * have, MAX_TEXT + 1) + COPY_BLOCK);
    }
    // A last line without a line feed counts, as getline reads it: cut with
    // a line feed put after it, in the room the slice keeps there.
    if (have > 0 && !tooLarge) {
        slice[have] = '\n';
        cutLines(slice.data(), slice.data() + have + 1);
    }
    flushPending();
    if (tooLarge) {
        const bool budget = overBudget, length = overLength;
        clear();
        overBudget = budget;
        overLength = length;
        return false;
    }
    // What was reserved and not written goes back: a size hint may have
    // promised far more text than came, and a smaller dictionary after a
    // larger one leaves the difference.
    if (poolCap > poolUsed + SLICE) {
        char* shrunk = static_cast<char*>(std::realloc(pool.get(), poolUsed + 1));
        if (shrunk != nullptr) {
            pool.release();
            pool.reset(shrunk);
            poolCap = poolUsed + 1;
        }
    }
    return true;
}

uint32_t DictTable::hashOf(const char* key, size_t len) {
    const size_t h = std::hash<std::string_view>()(std::string_view(key, len));
    const uint64_t wide = h;  // size_t has 32 bits on some targets
    return static_cast<uint32_t>(wide ^ (wide >> 32));
}

DictTable::Text DictTable::keyOf(Entry e, const char** after, size_t* stored) const {
    const char* p = pool.get() + e + LINK_BYTES + layout.codes;
    const size_t v = getVarint(p);
    const size_t len = v / STORED_SPAN;
    if (stored) *stored = v % STORED_SPAN;
    if (after) *after = p + len + (layout.cStrings && v % STORED_SPAN == 0 ? 1 : 0);
    return Text{p, len};
}

uint8_t DictTable::tagOf(uint32_t hash) {
    // The top byte: the index slot comes from the low bits.
    return static_cast<uint8_t>(1 + (hash >> 24) % 255);
}

bool DictTable::sizeIndex(size_t expectedKeys) {
    // A size hint may be wrong (the last gzip member's length, or a lying
    // trailer): never fewer slots than the keys already in, the line
    // waiting to be indexed and the one being stored.
    const size_t needed = keys + 2;
    if (expectedKeys < needed) expectedKeys = needed;
    // An entry takes six pool bytes at least, which bounds the key count
    // and keeps the doubling below from overflowing.
    if (expectedKeys > POOL_LIMIT / 6) expectedKeys = POOL_LIMIT / 6;
    size_t size = 16;
    while (size * 2 < expectedKeys * 3) size *= 2;
    // Within the budget a smaller index than wished for will do, as long as
    // it can hold the keys in at seven eighths full.
    while (size > 16 && poolUsed + indexBytes(size) > budget() && size / 2 * 7 >= needed * 8) size /= 2;
    if (size > tags.size() || tags.size() > 2 * size) resizeIndex(size);
    return tags.size() * 2 >= needed * 3;
}

void DictTable::resizeIndex(size_t size) {
    flushPending();
    // The keys already in move to the new slots; their chains stay as they are.
    std::vector<uint8_t> oldTags(size, 0);
    std::vector<Entry> oldSlots(size, noEntry);
    oldTags.swap(tags);
    oldSlots.swap(slots);
    mask = size - 1;
    for (size_t i = 0; i < oldTags.size(); ++i) {
        if (oldTags[i] == 0) continue;
        const Text key = keyOf(oldSlots[i], nullptr, nullptr);
        const uint32_t h = hashOf(key.p, key.len);
        size_t j = h & mask;
        while (tags[j] != 0) j = (j + 1) & mask;
        tags[j] = oldTags[i];
        slots[j] = oldSlots[i];
    }
}

void DictTable::flushPending() {
    if (pending != noEntry) index(pending, pendingHash);
    pending = noEntry;
}

void DictTable::index(Entry e, uint32_t h) {
    // Lines come in file order, so the index keeps each key's latest line,
    // linked to the one before.
    const uint8_t tag = tagOf(h);
    const Text key = keyOf(e, nullptr, nullptr);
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
    if (previous == noEntry) ++keys;
    tags[i] = tag;
    slots[i] = e;
    std::memcpy(pool.get() + e, &previous, LINK_BYTES);
}

DictTable::Entry DictTable::find(const char* key, size_t len) const {
    // The analysis asks for every length of a long text: most lengths no
    // key has, and those need no hash of the text.
    if (len >= keyLengths.size() || !keyLengths[len]) return noEntry;
    const uint32_t h = hashOf(key, len);
    const uint8_t tag = tagOf(h);
    for (size_t i = h & mask; tags[i] != 0; i = (i + 1) & mask) {
        if (tags[i] != tag) continue;
        const Text k = keyOf(slots[i], nullptr, nullptr);
        if (k.len == len && std::memcmp(k.p, key, len) == 0) return slots[i];
    }
    return noEntry;
}

DictTable::Entry DictTable::earlier(Entry e) const {
    Entry link;
    std::memcpy(&link, pool.get() + e, LINK_BYTES);
    return link;
}

DictTable::Text DictTable::text(Entry e, size_t i) const {
    const char* p;
    size_t stored;
    const Text key = keyOf(e, &p, &stored);
    if (stored == 0) return key;
    if (i >= stored) i = stored - 1;
    for (;; --i) {
        const size_t n = getVarint(p);
        if (i == 0) return Text{p, n};
        p += n + (layout.cStrings ? 1 : 0);
    }
}
