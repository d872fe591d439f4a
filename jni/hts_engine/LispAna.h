#ifndef LISPANA_H
#define LISPANA_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

/* STEM_DATA_BASE_VAL: base value of the dictionary's codes; kept with the record */
const char STEM_DATA_BASE_VAL = 97;

/* stem_data: analysis of one stem; pos 'x' means the text has no analysis */
struct stem_data {
    char pos = 'x';          /* part-of-speech code (signed byte) */
    char type = 0;           /* inflection-type code (signed byte) */
    std::string q3;          /* third-quantity marks, carried verbatim */
    std::string palatalized; /* palatalization marks, carried verbatim */
    std::string stress;      /* stress marks, carried verbatim */
};
typedef stem_data stemData;

/* formative_condition: one way a formative may attach to a stem */
struct formative_condition {
    char pos = 0;          /* part of speech it attaches to; '0' means any */
    std::string condition; /* test on the end of the stem; empty means none */
    std::string types;     /* stem type bytes that take this formative */
};
typedef formative_condition formCondition;

typedef std::pair<std::string, stem_data> stemDataPair;
typedef std::deque<stemDataPair> dequeStemDataPair;
// A table maps each key to its latest entry; every entry links back to the
// entry of the same key from the line before.  So lookups meet the latest
// line first on every standard library (a multimap leaves the place of an
// equal key open), and an entry costs no allocation of its own.
typedef std::unordered_map<std::string, uint32_t> stemMap;
typedef std::unordered_map<std::string, uint32_t> formMap;
// The morphological analyser: the stem and formative dictionaries and the
// word and compound analysis over them.
class LispAna {
public:
    /* LispAna: both tables empty */
    LispAna();
    /* ~LispAna: frees every entry of both tables */
    virtual ~LispAna();

    /* load: loadS then loadF from rootDir (no trailing separator); reports nothing */
    void load(const std::string& rootDir);
    /* unload: does nothing; the tables live until the analyser is destroyed */
    void unload();
    /* loadS: adds the entries of rootDir + "/stems.gzxt" */
    void loadS(const std::string& rootDir);
    /* loadF: adds the entries of rootDir + "/format.gzxt" */
    void loadF(const std::string& rootDir);

    /* analysis: best stem + formative reading of len bytes at win, or pos 'x' */
    stemData analysis(const char* win, size_t len);
    /* CWanalysisR: appends the compound parts of the text to words; false (words unchanged) when it cannot be split */
    bool CWanalysisR(dequeStemDataPair& words, const char* win, size_t len);
    /* CWanalysis: runs CWanalysisR into a local container and drops the result */
    void CWanalysis(const char* win, size_t len);

    /* formativeFits: whether wIn[slen, slen+wlen) is a formative that may follow the stem wIn[0, slen) */
    bool formativeFits(const char* wIn, size_t slen, size_t wlen, char pos, char type);
    /* testStemData: whether candidate is better than old (smaller pos, then smaller type; signed bytes) */
    bool testStemData(stemData& old, stemData& candidate);
    /* typeFits: whether stemType occurs in formativeTypes (byte 0 occurs in every string) */
    bool typeFits(char& stemType, const char* formativeTypes);
    /* posFits: whether formativePOS is '0' or equals stemPOS */
    bool posFits(char& stemPOS, char& formativePOS);
    /* conditionFits: whether the stem (first len bytes) satisfies the formative condition */
    bool conditionFits(const char* stem, size_t len, const char* formativeCondition);

protected:
    /* noEntry: the link of an entry that is the first of its key */
    static constexpr uint32_t noEntry = UINT32_MAX;

    stemMap stems;                                 // stem text -> index of its latest entry
    formMap formatives;                            // formative text -> index of its latest entry
    std::vector<stem_data> stemEntries;            // every stem line, in file order
    std::vector<uint32_t> stemEarlier;             // per stem entry: the previous one of its key, or noEntry
    std::vector<formative_condition> formEntries;  // every formative line, in file order
    std::vector<uint32_t> formEarlier;             // per formative entry: the previous one of its key, or noEntry

private:
    /* noteStemKey: widens the stem key length bound to len */
    void noteStemKey(size_t len) {
        if (len > maxStemLen) maxStemLen = len;
    }
    /* noteFormKey: widens the formative key length bound to len */
    void noteFormKey(size_t len) {
        if (len > maxFormLen) maxFormLen = len;
    }

    // Longest key in each table: no lookup longer than these can succeed.
    size_t maxStemLen = 0;
    size_t maxFormLen = 0;
};

#endif
