#include "ibTextStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "OutFile.h"

namespace {

// Reads are kept small: the scanner speaks all of a block before it asks for
// the next one, so this bounds what is still spoken after an output failed.
const size_t READ_SIZE = 1024;

}  // namespace

ibTextStream::ibTextStream(int fd, bool utf8, bool named)
    : fd(fd), utf8(utf8), named(utf8 && named), buffer(BUFSIZE), raw(READ_SIZE) {}

ibTextStream::~ibTextStream() {}

int ibTextStream::readBuffer(char*& buff, int ruum) {
    if (ruum <= 0) return 0;
    for (;;) {
        if (handedOut < converted.size()) {
            // A bad byte can make one more byte than it was, and a name many
            // more, so the converted text is handed out as the scanner has
            // room.
            const size_t n = std::min(converted.size() - handedOut, static_cast<size_t>(ruum));
            std::memcpy(buff, converted.data() + handedOut, n);
            handedOut += n;
            return static_cast<int>(n);
        }
        converted.clear();
        handedOut = 0;
        if (ended || OutFile::anyFailed()) return 0;
        const ssize_t got = ::read(fd, raw.data(), std::min(raw.size(), static_cast<size_t>(ruum)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) error = errno;
            ended = true;
            if (named) {
                cps.clear();
                decoder.finish(cps);
                reader.put(cps.data(), cps.size(), converted);
                reader.finish(converted);
            } else if (utf8) {
                decoder.finish(converted);
            }
            continue;
        }
        bytes += got;
        if (named) {
            cps.clear();
            decoder.decode(raw.data(), static_cast<size_t>(got), cps);
            reader.put(cps.data(), cps.size(), converted);
        } else if (utf8) {
            decoder.decode(raw.data(), static_cast<size_t>(got), converted);
        } else {
            converted.assign(raw.data(), static_cast<size_t>(got));
        }
    }
}

char* ibTextStream::getBuffer() {
    return buffer.data();
}

int ibTextStream::getBufferSize() {
    return BUFSIZE;
}
