#ifndef DICTTABLE_H
#define DICTTABLE_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

// One dictionary in memory: every line of its text as a compact entry in
// one byte pool, and a hash index from each key to its latest entry.  The
// stem and formative dictionaries differ only in their layout: how many
// TAB-separated fields a line has and how many of the fields after the key
// are one-byte codes; the remaining fields are kept as byte strings.
class DictTable {
public:
    /* Layout: fields per line (the key included), one-byte code fields after the key, and whether the string fields
       are read as C strings (each stored with a terminating 0) */
    struct Layout {
        size_t fields;  // TAB-separated fields of a line, the key included
        size_t codes;   // fields after the key kept as their first byte
        bool cStrings;  // string fields are read as C strings
    };

    /* BUDGET_SLACK: what a table may hold beyond twice the text read: the index of a dictionary of a few hundred
       thousand lines, made at once to its full size, fits in it */
    static constexpr size_t BUDGET_SLACK = 4 << 20;

    /* MAX_TEXT: the most decompressed text a dictionary may hold, 64 MiB: several times a full Estonian lexicon
       (a few hundred thousand lines, some tens of MiB), and with its table within a phone's memory.  A gzip bomb
       (a few MB inflating to gigabytes) is refused when its trailer announces more, before anything is reserved,
       and otherwise as soon as its text passes the bound */
    static constexpr size_t MAX_TEXT = size_t(64) << 20;

    /* Entry: names one stored line; noEntry names none */
    typedef uint32_t Entry;
    static constexpr Entry noEntry = UINT32_MAX;

    /* Text: a stored field, len bytes at p (followed by a 0 byte in a cStrings layout) */
    struct Text {
        const char* p;  // the first byte
        size_t len;     // the number of bytes
    };

    /* DictTable: empty, with the given layout (2 to 8 fields, at least one of them a string field) */
    explicit DictTable(const Layout& layout);

    /* read: replaces the contents with the lines of the decompressed text; sizeHint (0 if unknown) is the text's
       expected size.  False (table empty) when the text is too large to index, holds more than MAX_TEXT bytes
       (wasOverLength), or would take more than twice its own size and a megabyte (wasOverBudget) */
    bool read(std::streambuf& text, size_t sizeHint);
    /* wasOverBudget: whether the last read stopped because its lines would take more memory than their text allows */
    bool wasOverBudget() const { return overBudget; }
    /* wasOverLength: whether the last read stopped because the text is longer than MAX_TEXT */
    bool wasOverLength() const { return overLength; }
    /* clear: drops every entry and returns the memory */
    void clear();

    /* find: the entry of the latest line whose key is the len bytes at key, or noEntry */
    Entry find(const char* key, size_t len) const;
    /* earlier: the entry of the previous line with the same key as e, or noEntry */
    Entry earlier(Entry e) const;
    /* code: the i-th code field of e, the field's first byte (0 when the field was empty) */
    char code(Entry e, size_t i) const { return pool.get()[e + LINK_BYTES + i]; }
    /* text: the i-th string field of e; valid until the table changes */
    Text text(Entry e, size_t i) const;

    /* size: the number of entries (lines) */
    size_t size() const { return lines; }
    /* maxKeyLength: the longest key; no longer text can be a key */
    size_t maxKeyLength() const { return maxKeyLen; }
    /* memoryBytes: the bytes the table holds on the heap */
    size_t memoryBytes() const;

private:
    // Entry layout in the pool, at the entry's offset: the link to the
    // earlier entry of its key (4 bytes), the code bytes, a varint of
    // key length * STORED_SPAN + the number of string fields stored, the
    // key, then each stored string field as a varint length and its bytes.
    // The fields after the last stored one repeat it; with none stored,
    // every string field is the key.
    static constexpr size_t LINK_BYTES = 4;
    static constexpr size_t STORED_SPAN = 8;

    /* FreeDeleter: releases the pool, which realloc grows */
    struct FreeDeleter {
        void operator()(char* p) const { std::free(p); }
    };

    DictTable(const DictTable&) = delete;
    DictTable& operator=(const DictTable&) = delete;

    /* cutLines: stores every whole line in [p, end); returns where the unfinished last line starts */
    const char* cutLines(const char* p, const char* end);
    /* resetCounts: no line read yet; the memory stays */
    void resetCounts();
    /* budget: the most bytes the pool and the index may hold for the text read so far */
    size_t budget() const;
    /* indexBytes: the bytes an index of slotCount slots takes */
    static size_t indexBytes(size_t slotCount);
    /* addLine: stores one line from its fields: bytes fp, lengths fn, the last one read at lastRead */
    void addLine(const char** fp, size_t* fn, size_t lastRead);
    /* reservePool: room for more bytes in the pool; false when it cannot grow */
    bool reservePool(size_t more);
    /* sizeIndex: makes the index fit expectedKeys keys, at most two thirds full, or as near to that as the budget
       allows; whether it now holds the keys in at two thirds at most */
    bool sizeIndex(size_t expectedKeys);
    /* resizeIndex: an index of size slots (a power of two), holding the keys already in */
    void resizeIndex(size_t size);
    /* flushPending: indexes the line still waiting */
    void flushPending();
    /* index: enters e, whose key hashes to h, as the latest entry of its key */
    void index(Entry e, uint32_t h);
    /* putBytes: copies n bytes to w; returns the end */
    static char* putBytes(char* w, const char* p, size_t n);
    /* putText: writes one string field at w; returns the end */
    char* putText(char* w, const char* p, size_t n) const;
    /* keyOf: the key of e; after gets where its string fields start, stored how many are stored */
    Text keyOf(Entry e, const char** after, size_t* stored) const;
    /* putVarint, getVarint: lengths as 7-bit groups, low group first */
    static char* putVarint(char* w, size_t v);
    static size_t getVarint(const char*& p);
    /* hashOf: the standard string hash of the key bytes */
    static uint32_t hashOf(const char* key, size_t len);
    /* tagOf: the nonzero byte of a hash kept in the index, so most probes need not read the pool */
    static uint8_t tagOf(uint32_t hash);

    Layout layout;
    std::unique_ptr<char, FreeDeleter> pool;  // the entries, back to back
    size_t poolUsed = 0;
    size_t poolCap = 0;
    std::vector<uint8_t> tags;  // per index slot: 0 empty, else the tag of its key
    std::vector<Entry> slots;   // per index slot: the latest entry of its key
    size_t mask = 0;            // index size - 1 (a power of two)
    size_t lines = 0;
    size_t keys = 0;  // distinct keys in the index
    size_t maxKeyLen = 0;
    std::vector<bool> keyLengths;  // per length: whether some key has it
    size_t textBytes = 0;          // text read so far
    bool tooLarge = false;
    bool overBudget = false;  // tooLarge, for the budget
    bool overLength = false;  // tooLarge, for MAX_TEXT
    Entry pending = noEntry;  // the line parsed last, indexed with the next one
    uint32_t pendingHash = 0;
};

#endif
