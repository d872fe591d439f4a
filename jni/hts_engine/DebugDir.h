#ifndef DEBUGDIR_H
#define DEBUGDIR_H

#include <cstdio>
#include <string>

// The debug output directory, held open while a request writes into it.  It
// is often a shared one such as /tmp/etts-debug/, where anyone could plant a
// link or a file, so its path is walked one name at a time: a symbolic link
// on the way is followed only when it is root's or the user's own, and the
// directory reached must be the user's.  Files are made in the open
// directory by name, never through a link, and a file already there is
// written over only when it is the user's own plain file with no other name.
// Each kind of refusal is said once in the object's life, in one line on
// standard error that names the directory, never a file (file names come
// from the text).
class DebugDir {
public:
    /* DebugDir: the directory path (a missing trailing "/" is added; empty means none); nothing open */
    explicit DebugDir(const std::string& path = "");
    /* ~DebugDir: closes the directory */
    ~DebugDir();

    /* setPath: another directory; closes the one open */
    void setPath(const std::string& path);
    /* getPath: the directory, ending in "/" (empty when none) */
    const std::string& getPath() const { return path; }

    /* open: opens the directory unless it is open, with create making the directories missing on its path (mode 0777
       before the umask); false when it cannot be used: refused (said once, failure() 0) or failed (failure() the
       errno).  A refusal holds until close(); a failure is tried again at the next call */
    bool open(bool create = false);
    /* close: closes the directory; the next open walks its path again */
    void close();
    /* failure: the errno of the last open that failed other than by a refusal, or 0 */
    int failure() const { return lastErrno; }

    /* create: creates or empties the file name (no "/") in the directory, opening the directory first, with mode
       0644 before the umask; an open stream for writing (owned by the caller), or null */
    FILE* create(const std::string& name);

private:
    DebugDir(const DebugDir&) = delete;
    DebugDir& operator=(const DebugDir&) = delete;

    /* Refusal: the kinds of refusal, each said once */
    enum Refusal { FOREIGN_LINK = 1, FOREIGN_DIRECTORY = 2, LINK_IN_PLACE = 4, OTHER_FILE = 8 };

    /* walk: the directory of path, opened one name at a time; -1 with errno set, or with foreignLink set when a
       symbolic link of another user stands on the way */
    int walk(bool create, bool& foreignLink);
    /* refuse: says the refusal once */
    void refuse(Refusal kind);

    std::string path;  // with trailing "/"
    int fd = -1;       // the open directory
    bool refused = false;
    int lastErrno = 0;
    unsigned said = 0;  // Refusal bits already said
};

#endif
