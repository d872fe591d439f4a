#ifndef LISPANA_H
#define LISPANA_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "DictTable.h"

class zistreambuf;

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
// Both tables keep every line of their file; a lookup meets the entries of
// one key from the latest line to the earliest.
typedef DictTable stemMap;
typedef DictTable formMap;

// The morphological analyser: the stem and formative dictionaries and the
// word and compound analysis over them.
class LispAna {
public:
    /* LispAna: both tables empty */
    LispAna();
    virtual ~LispAna() = default;

    /* load: loadFiles of rootDir (no trailing separator) + "/stems.gzxt" and + "/format.gzxt" */
    bool load(const std::string& rootDir);
    /* loadFiles: replaces both dictionaries with those of the two gzip files; a file that cannot be used is named in
       one line on stderr, and then both tables stay empty.  True when both loaded */
    bool loadFiles(const std::string& stemsPath, const std::string& formativesPath);
    /* loadBytes: as loadFiles, from gzip data in memory; messages name the data "stems" and "formatives" */
    bool loadBytes(const std::string& stemsGzip, const std::string& formativesGzip);
    /* unload: empties both tables and returns their memory */
    void unload();
    /* loadS: replaces the stems with those of rootDir + "/stems.gzxt"; on failure the analyser is left empty */
    bool loadS(const std::string& rootDir);
    /* loadF: replaces the formatives with those of rootDir + "/format.gzxt"; on failure the analyser is left empty */
    bool loadF(const std::string& rootDir);
    /* stemCount: the number of stem entries (lines) loaded */
    size_t stemCount() const { return stems.size(); }
    /* formativeCount: the number of formative entries (lines) loaded */
    size_t formativeCount() const { return formatives.size(); }
    /* memoryBytes: the heap bytes both tables hold */
    size_t memoryBytes() const { return stems.memoryBytes() + formatives.memoryBytes(); }

    /* analysis: best stem + formative reading of len bytes at win, or pos 'x' */
    stemData analysis(const char* win, size_t len);
    /* readsWith: some stem of the first len - formLen bytes at win takes the last formLen bytes as its formative
     * (formLen 0: the word is a stem in its base form) */
    bool readsWith(const char* win, size_t len, size_t formLen);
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
    /* stemRecord: the stem_data of a stem entry */
    stem_data stemRecord(DictTable::Entry e) const;
    /* formativeRecord: the formative_condition of a formative entry */
    formative_condition formativeRecord(DictTable::Entry e) const;

    stemMap stems;       // stem text -> its entries
    formMap formatives;  // formative text -> its entries

private:
    /* loadTable: the one loader of both dictionaries: fills table from the gzip data text reads, named name in
       messages; on failure says so in one line and empties the analyser */
    bool loadTable(DictTable& table, zistreambuf& text, const std::string& name);
    /* loadTableFile: loadTable from the file at path */
    bool loadTableFile(DictTable& table, const std::string& path);
};

#endif
