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

Span ibTextStream::span(size_t b, size_t e) {
    return spans.span(textStart + b, textStart + e);
}

int ibTextStream::readBuffer(char*& buff, int ruum) {
    if (ruum <= 0) return 0;
    // A line of its own: the scanner counts its bytes from 0 again.
    if (restart) textStart = spans.written();
    restart = false;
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
        if (lineDone || ended || OutFile::anyFailed()) {
            restart = true;
            return 0;
        }
        const size_t most = std::min(raw.size(), static_cast<size_t>(ruum));
        const ssize_t got = lineWise ? readLine(most) : ::read(fd, raw.data(), most);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) error = errno;
            ended = true;
            if (named && keep) {
                cps.clear();
                cpsAt.clear();
                decoder.finish(cps, cpsAt);
                reader.put(cps.data(), cps.size(), cpsAt.data(), converted, spans);
                reader.finish(converted, spans);
            } else if (named) {
                cps.clear();
                decoder.finish(cps);
                reader.put(cps.data(), cps.size(), converted);
                reader.finish(converted);
            } else if (utf8 && keep) {
                decoder.finish(converted, spans);
            } else if (utf8) {
                decoder.finish(converted);
            }
            continue;
        }
        bytes += got;
        if (kept) kept->append(raw.data(), static_cast<size_t>(got));
        // Spans only for --words: a book read without them keeps no map.
        if (named && keep) {
            cps.clear();
            cpsAt.clear();
            decoder.decode(raw.data(), static_cast<size_t>(got), cps, cpsAt);
            reader.put(cps.data(), cps.size(), cpsAt.data(), converted, spans);
            // A typed line is spoken now: nothing after its line feed can
            // belong to a sequence the reader still waits on.
            if (lineDone) reader.finish(converted, spans);
        } else if (named) {
            cps.clear();
            decoder.decode(raw.data(), static_cast<size_t>(got), cps);
            reader.put(cps.data(), cps.size(), converted);
            if (lineDone) reader.finish(converted);
        } else if (utf8 && keep) {
            decoder.decode(raw.data(), static_cast<size_t>(got), converted, spans);
        } else if (utf8) {
            decoder.decode(raw.data(), static_cast<size_t>(got), converted);
        } else {
            converted.assign(raw.data(), static_cast<size_t>(got));
            if (keep) spans.next(converted.size(), converted.size(), true);
        }
    }
}

ssize_t ibTextStream::readLine(size_t most) {
    ssize_t got = 0;
    if (later.empty()) {
        got = ::read(fd, raw.data(), most);
        if (got <= 0) return got;
        later.assign(raw.data(), static_cast<size_t>(got));
    }
    // Up to the first line feed; the rest waits for the next line (a line
    // feed is never part of a longer UTF-8 sequence).
    const size_t lf = later.find('\n');
    const size_t n = std::min(lf == std::string::npos ? later.size() : lf + 1, most);
    later.copy(raw.data(), n);
    later.erase(0, n);
    lineDone = n > 0 && raw[n - 1] == '\n';
    return static_cast<ssize_t>(n);
}

char* ibTextStream::getBuffer() {
    return buffer.data();
}

int ibTextStream::getBufferSize() {
    return BUFSIZE;
}
