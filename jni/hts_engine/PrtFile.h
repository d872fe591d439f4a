#ifndef PRTFILE_H
#define PRTFILE_H

#include <cstddef>
#include <cstdio>
#include <string>

#include "Printer.h"

// The file side of the printers that write debug files: where the files go,
// whether they are written, and the one file open at a time.  Files are
// created without following a symbolic link, and a directory that is not
// the user's gets no file: the debug directory is often a shared one such as
// /tmp, where anyone could plant a link to a file of the user's.
class PrtFile : public Printer {
public:
    /* PrtFile: no path, file output off, no file open */
    PrtFile();
    /* ~PrtFile: closes the open file */
    ~PrtFile() override;

    /* setOutPath: the directory (with trailing "/") or the whole file path, as the printer uses it; turns file output
     * on */
    virtual void setOutPath(std::string path);
    /* setPrintUttToFile: whether a printer that can starts its file with the sentence text */
    virtual void setPrintUttToFile(bool on);
    /* setPrintToFile: file output on or off; off ends the current sentence (doCloseFile) */
    virtual void setPrintToFile(bool on);

protected:
    /* openSentenceFile: when file output is on, opens outPathFolder + the sentence's name + suffix; the name is the
     * utterance id, "utt" and the sentence's number (three digits at least) without one; an id that cannot name a file
     * gets none */
    void openSentenceFile(Utterance* u, const char* suffix);
    /* openOutput: creates or truncates path for writing, refusing a symbolic link (reported) and a directory that is
     * not the user's (each reported once); false when no file is open afterwards */
    bool openOutput(const std::string& path);
    /* closeOutput: closes the open file, if any */
    void closeOutput();
    /* isOpen: whether a file is open */
    bool isOpen() const { return labPtf != nullptr; }
    /* write: appends n bytes to the open file; nothing without one */
    void write(const char* s, size_t n);
    /* write: appends the string to the open file; nothing without one */
    void write(const std::string& s) { write(s.data(), s.size()); }
    /* flush: hands what is buffered to the system, so the file can be read while the run goes on */
    void flush();

    std::string outPathFolder;   /* the directory with trailing "/", or the whole path */
    bool toFile = false;         /* write files */
    bool printUttToFile = false; /* files start with the sentence text, where the printer does that */
    FILE* labPtf = nullptr;      /* the open file; owned */

private:
    PrtFile(const PrtFile&) = delete;
    PrtFile& operator=(const PrtFile&) = delete;

    /* directoryIsMine: whether the directory of path belongs to the user; says so once when it does not */
    bool directoryIsMine(const std::string& path);

    bool refusedOnce = false;  /* the foreign directory has been reported */
    bool linkReported = false; /* a symbolic link in place of a file has been reported */
};

#endif
