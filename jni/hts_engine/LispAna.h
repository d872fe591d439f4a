#ifndef LISPANA_H
#define LISPANA_H

#include <cstddef>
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
    char pos = 0;            /* part of speech it attaches to; '0' means any */
    std::string condition;   /* test on the end of the stem; empty means none */
    std::string types;       /* stem type bytes that take this formative */
};
typedef formative_condition formCondition;

typedef std::pair<std::string, stem_data> stemDataPair;
typedef std::deque<stemDataPair> dequeStemDataPair;
// Entries of one key are kept in file order and every lookup walks them from
// the back, so the latest line comes first on every standard library (a
// multimap leaves the place of an equal key open).
typedef std::unordered_map<std::string, std::vector<stem_data>> stemMap;
typedef std::unordered_map<std::string, std::vector<formative_condition>> formMap;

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
    stemMap stems;
    formMap formatives;

private:
    /* splitR: CWanalysisR on the suffix of whole (wlen bytes) from off; failed marks suffixes already known to fail */
    bool splitR(dequeStemDataPair& words, const char* whole, size_t wlen, size_t off, std::vector<bool>& failed);
    /* noteStemKey: widens the stem key length bound to len */
    void noteStemKey(size_t len) { if (len > maxStemLen) maxStemLen = len; }
    /* noteFormKey: widens the formative key length bound to len */
    void noteFormKey(size_t len) { if (len > maxFormLen) maxFormLen = len; }

    // Longest key in each table: no lookup longer than these can succeed.
    size_t maxStemLen = 0;
    size_t maxFormLen = 0;
};

#endif
