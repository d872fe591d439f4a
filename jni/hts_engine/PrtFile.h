#ifndef PRTFILE_H
#define PRTFILE_H

#include <cstddef>
#include <cstdio>
#include <string>

#include "DebugDir.h"
#include "Printer.h"

// The file side of the printers that write debug files: where the files go,
// whether they are written, and the one file open at a time.  Files are made
// through a DebugDir, the printer's own or one shared by the printers of a
// request, so that the directory is opened (and a refusal said) once.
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
    /* printLine: writes labTextP when file output is on; a printer whose lines end or have more parts overrides it */
    virtual void printLine();
    /* shareDirectory: files whose directory is dir's path are made through dir (not owned; null: none) */
    void shareDirectory(DebugDir* dir) { sharedDir = dir; }

protected:
    /* openSentenceFile: when file output is on, opens outPathFolder + the sentence's name + suffix; the name is the
     * utterance id, "utt" and the sentence's number (three digits at least) without one; an id that cannot name a file
     * gets none */
    void openSentenceFile(Utterance* u, const char* suffix);
    /* openOutput: creates or truncates path for writing through the directory's DebugDir, which refuses links and files
     * that are not the user's own (each kind said once); false when no file is open afterwards */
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
    std::string labTextP;        /* the phoneme's part of the line being printed */

private:
    PrtFile(const PrtFile&) = delete;
    PrtFile& operator=(const PrtFile&) = delete;

    DebugDir ownDir;               /* the directory of files not in the shared one */
    DebugDir* sharedDir = nullptr; /* the request's directory; not owned */
};

#endif
