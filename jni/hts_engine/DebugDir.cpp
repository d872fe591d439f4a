/*
 * Opens the debug directory by walking its path one name at a time, then creates files relative to
 * the descriptor kept in fd, so renaming a directory on the path later does not redirect them.
 * create() calls open(), which calls walk() only while fd is unset. A foreign link or owner sets
 * refused, which blocks further tries until close() or setPath(); other failures only leave
 * lastErrno, and the next call tries again.
 */
#include "DebugDir.h"

#include "EttsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

namespace {

// As many symbolic links as the kernel follows in one path.
const int MAX_LINKS = 40;

// The names of p, in order, without empty ones and ".".
void splitNames(const std::string& p, std::deque<std::string>& into, bool atFront) {
    std::deque<std::string> names;
    size_t at = 0;
    // "/a//./b/" gives a and b. A ".." is kept, so it is resolved from the directory actually
    // reached, after links.
    while (at <= p.size()) {
        size_t slash = p.find('/', at);
        if (slash == std::string::npos) slash = p.size();
        const std::string name = p.substr(at, slash - at);
        if (!name.empty() && name != ".") names.push_back(name);
        at = slash + 1;
    }
    if (atFront)
        into.insert(into.begin(), names.begin(), names.end());
    else
        into.insert(into.end(), names.begin(), names.end());
}

// With O_NOFOLLOW a symbolic link fails with ELOOP or ENOTDIR instead of being followed; walk()
// relies on this to examine the link itself.
int openDirAt(int at, const char* name) {
    return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int openStart(bool absolute) {
    return ::open(absolute ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

DebugDir::DebugDir(const std::string& p) {
    setPath(p);
}

DebugDir::~DebugDir() {
    close();
}

void DebugDir::setPath(const std::string& p) {
    close();
    path = p;
    if (!path.empty() && path.back() != '/') path += '/';
}

// Clearing refused as well lets the next open() walk the path afresh.
void DebugDir::close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    refused = false;
}

// Returns a descriptor the caller must close, or -1 with errno set, or -1 with foreignLink true.
// Holds one directory open at a time.
int DebugDir::walk(bool create, bool& foreignLink) {
    const uid_t me = geteuid();
    std::deque<std::string> names;
    splitNames(path, names, false);
    int cur = openStart(path[0] == '/');
    int links = 0;
    while (cur >= 0 && !names.empty()) {
        const std::string name = names.front();
        names.pop_front();
        int next = openDirAt(cur, name.c_str());
        // EEXIST means someone else made the directory in the meantime, so it is opened like any
        // other.
        if (next < 0 && errno == ENOENT && create && (mkdirat(cur, name.c_str(), 0777) == 0 || errno == EEXIST))
            next = openDirAt(cur, name.c_str());
        if (next < 0 && (errno == ELOOP || errno == ENOTDIR)) {
            const int why = errno;
            struct stat st;
            if (fstatat(cur, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
                // Followed as the kernel's protected_symlinks would in a
                // shared directory: only a link of root's or the user's own.
                if (st.st_uid != 0 && st.st_uid != me) {
                    foreignLink = true;
                    ::close(cur);
                    return -1;
                }
                char target[PATH_MAX];
                const ssize_t n = readlinkat(cur, name.c_str(), target, sizeof target);
                // A target that fills the buffer may be cut short, so it is rejected. The count
                // covers the whole walk: 40 links pass, the 41st gives ELOOP.
                if (n <= 0 || static_cast<size_t>(n) >= sizeof target || ++links > MAX_LINKS) {
                    ::close(cur);
                    errno = n < 0 ? errno : ELOOP;
                    return -1;
                }
                const std::string to(target, static_cast<size_t>(n));
                // The target's names go before those still waiting: for x/c with x linking to a/b,
                // the queue becomes a, b, c. A relative target continues from cur, the directory
                // holding the link.
                splitNames(to, names, true);
                if (to[0] == '/') {
                    ::close(cur);
                    cur = openStart(true);
                }
                continue;
            }
            errno = why;
        }
        // close() may change errno, which open() reads after a failed walk.
        const int e = errno;
        ::close(cur);
        errno = e;
        cur = next;
    }
    return cur;
}

bool DebugDir::open(bool create) {
    if (fd >= 0) return true;
    if (refused) return false;
    lastErrno = 0;
    if (path.empty()) {
        lastErrno = ENOENT;
        return false;
    }
    bool foreignLink = false;
    const int d = walk(create, foreignLink);
    if (d < 0) {
        if (foreignLink) {
            refused = true;
            refuse(FOREIGN_LINK);
        } else {
            lastErrno = errno;
        }
        return false;
    }
    struct stat st;
    if (fstat(d, &st) != 0) {
        lastErrno = errno;
        ::close(d);
        return false;
    }
    // Checked on the open descriptor, so the directory tested is the one used.
    if (st.st_uid != geteuid()) {
        ::close(d);
        refused = true;
        refuse(FOREIGN_DIRECTORY);
        return false;
    }
    fd = d;
    return true;
}

FILE* DebugDir::create(const std::string& name) {
    // Only a single plain name is accepted, which keeps the file directly inside the directory.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return nullptr;
    if (!open()) return nullptr;
    // Not truncated at the open: what stands there is looked at first.  A
    // FIFO without a reader must not hang the run.
    const int f = openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (f < 0) {
        // ENXIO: a FIFO without a reader; EISDIR: a directory.
        if (errno == ELOOP)
            refuse(LINK_IN_PLACE);
        else if (errno == ENXIO || errno == EISDIR)
            refuse(OTHER_FILE);
        return nullptr;
    }
    struct stat st;
    // Tested before truncation, so a file with another hard link or another owner keeps its
    // contents.
    if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink > 1) {
        ::close(f);
        refuse(OTHER_FILE);
        return nullptr;
    }
    // O_NONBLOCK was needed only for the open; the stream gets ordinary blocking writes.
    const int flags = fcntl(f, F_GETFL);
    if (flags < 0 || fcntl(f, F_SETFL, flags & ~O_NONBLOCK) != 0 || ftruncate(f, 0) != 0) {
        ::close(f);
        return nullptr;
    }
    // On success the stream owns the descriptor, and the caller's fclose releases both.
    FILE* out = fdopen(f, "wb");
    if (out == nullptr) ::close(f);
    return out;
}

void DebugDir::refuse(Refusal kind) {
    // Each kind has its own bit in said, so it is logged once however many files are skipped.
    if (said & kind) return;
    said |= kind;
    // Drops the slash setPath() added, but leaves the root as "/".
    const std::string dir = path.size() > 1 ? path.substr(0, path.size() - 1) : path;
    switch (kind) {
        case FOREIGN_LINK:
            EttsLog::format(
                "Debug directory %s is reached through a symbolic link of another user: no debug files "
                "written.",
                dir.c_str());
            break;
        case FOREIGN_DIRECTORY:
            EttsLog::format("Debug directory %s is not owned by the user: no debug files written.", dir.c_str());
            break;
        case LINK_IN_PLACE:
            EttsLog::format("Debug file skipped: a symbolic link stands in its place in %s", path.c_str());
            break;
        case OTHER_FILE:
            EttsLog::format(
                "Debug file skipped: a file with a second name, of another user or not a plain file stands "
                "in its place in %s",
                path.c_str());
            break;
    }
}
