#include "zifstream.h"

#include <cstring>

namespace {

// Header flags of a gzip member (RFC 1952).
const int FHCRC = 0x02;
const int FEXTRA = 0x04;
const int FNAME = 0x08;
const int FCOMMENT = 0x10;
const int FRESERVED = 0xE0;

// DEFLATE cannot expand data more than about 1032 times; a trailer that
// announces more is not believed when sizing for it.
const size_t MAX_RATIO = 1032;

}  // namespace

zistreambuf::zistreambuf(std::streambuf* source)
    : z_ready(false),
      mySource(source),
      inBuff(buffSize, 0),
      outBuff(buffSize, 0),
      inBuffSize(0),
      inBuffPos(0),
      outBuffPos(0),
      state(header),
      why(nullptr),
      crc(0),
      length(0),
      members(0),
      readFailed(false) {
    std::memset(&z_decompressor, 0, sizeof z_decompressor);
    z_decompressor.zalloc = Z_NULL;
    z_decompressor.zfree = Z_NULL;
    z_decompressor.opaque = Z_NULL;
    // Negative window bits: raw DEFLATE; the gzip framing is read here, so
    // that its problems can be named.
    if (inflateInit2(&z_decompressor, -15) == Z_OK)
        z_ready = true;
    else
        setProblem("cannot be inflated (out of memory)");
    char* end = outBuff.data() + buffSize;
    setg(end, end, end);
}

zistreambuf::~zistreambuf() {
    if (z_ready) inflateEnd(&z_decompressor);
}

void zistreambuf::setProblem(const char* what) {
    if (why == nullptr) why = what;
    state = fail;
}

size_t zistreambuf::sizeHint() {
    if (mySource == nullptr) return 0;
    unsigned char tail[4];
    size_t hint = 0;
    try {
        const std::streampos end = mySource->pubseekoff(-4, std::ios::end, std::ios::in);
        if (end != std::streampos(-1) && mySource->sgetn(reinterpret_cast<char*>(tail), 4) == 4) {
            const size_t isize = tail[0] | tail[1] << 8 | tail[2] << 16 | static_cast<size_t>(tail[3]) << 24;
            const size_t compressed = static_cast<size_t>(end) + 4;
            hint = isize / MAX_RATIO > compressed ? 0 : isize;
        }
        mySource->pubseekpos(0, std::ios::in);
    } catch (...) {
        hint = 0;
    }
    return hint;
}

int zistreambuf::fillIn() {
    if (mySource == nullptr) return -1;
    std::streamsize got = 0;
    try {
        got = mySource->sgetn(inBuff.data(), static_cast<std::streamsize>(buffSize));
    } catch (...) {
        // A source may throw on a read error (libstdc++'s filebuf does);
        // the text ends there.
        readFailed = true;
        got = 0;
    }
    if (got < 1) {
        if (sourceFailed()) readFailed = true;
        return 0;
    }
    inBuffPos = 0;
    inBuffSize = static_cast<size_t>(got);
    return static_cast<int>(got);
}

int zistreambuf::nextByte() {
    if (inBuffPos == inBuffSize && fillIn() <= 0) return -1;
    return static_cast<unsigned char>(inBuff[inBuffPos++]);
}

bool zistreambuf::readHeader() {
    const int id1 = nextByte();
    if (id1 < 0) {
        if (readFailed)
            setProblem("cannot be read");
        else
            setProblem(members == 0 ? "is empty" : "ends in the middle of a gzip header");
        return false;
    }
    unsigned char fixed[10];
    fixed[0] = static_cast<unsigned char>(id1);
    for (size_t i = 1; i < 10; ++i) {
        const int b = nextByte();
        if (b < 0) {
            // After the magic (checked at i == 1), a short header is a file
            // cut short; before it, the bytes are something else altogether.
            if (i >= 2) {
                setProblem("is cut short in its gzip header");
            } else {
                setProblem(members == 0 ? "is not a gzip file" : "has trailing bytes that are not gzip data");
            }
            return false;
        }
        fixed[i] = static_cast<unsigned char>(b);
        if (i == 1 && (fixed[0] != 0x1F || fixed[1] != 0x8B)) {
            setProblem(members == 0 ? "is not a gzip file" : "has trailing bytes that are not gzip data");
            return false;
        }
    }
    if (fixed[2] != 8) {
        setProblem("uses a compression method other than DEFLATE");
        return false;
    }
    const int flags = fixed[3];
    if (flags & FRESERVED) {
        setProblem("has unknown gzip header flags");
        return false;
    }
    // The optional fields, in the order RFC 1952 gives them; the header CRC
    // covers every header byte before it.
    uLong headerCrc = crc32(0L, fixed, 10);
    // One header byte; a header that ends early is a file cut short.
    auto take = [&](int& b, bool counted = true) {
        b = nextByte();
        if (b < 0) {
            setProblem("is cut short in its gzip header");
            return false;
        }
        const unsigned char c = static_cast<unsigned char>(b);
        if (counted) headerCrc = crc32(headerCrc, &c, 1);
        return true;
    };
    int b = 0;
    if (flags & FEXTRA) {
        int lo, hi;
        if (!take(lo) || !take(hi)) return false;
        for (int n = lo | hi << 8; n > 0; --n)
            if (!take(b)) return false;
    }
    for (int field : {FNAME, FCOMMENT}) {
        if (!(flags & field)) continue;
        do {
            if (!take(b)) return false;
        } while (b != 0);
    }
    if (flags & FHCRC) {
        // The header CRC does not cover itself.
        int lo, hi;
        if (!take(lo, false) || !take(hi, false)) return false;
        if (static_cast<uLong>(lo | hi << 8) != (headerCrc & 0xFFFF)) {
            setProblem("fails its gzip header check");
            return false;
        }
    }
    if (inflateReset(&z_decompressor) != Z_OK) {
        setProblem("cannot be inflated");
        return false;
    }
    crc = crc32(0L, Z_NULL, 0);
    length = 0;
    ++members;
    return true;
}

bool zistreambuf::readTrailer() {
    unsigned char t[8];
    for (unsigned char& c : t) {
        const int b = nextByte();
        if (b < 0) {
            setProblem("is cut short before its gzip trailer");
            return false;
        }
        c = static_cast<unsigned char>(b);
    }
    const uLong wantCrc = t[0] | t[1] << 8 | t[2] << 16 | static_cast<uLong>(t[3]) << 24;
    const uint32_t wantLength = t[4] | t[5] << 8 | t[6] << 16 | static_cast<uint32_t>(t[7]) << 24;
    if (wantCrc != crc) {
        setProblem("fails its CRC-32 check");
        return false;
    }
    if (wantLength != length) {
        setProblem("fails its length check");
        return false;
    }
    return true;
}

void zistreambuf::handOver(size_t pending) {
    if (pending == 0) return;
    setg(outBuff.data(), outBuff.data(), outBuff.data() + pending);
    outBuffPos = 0;
}

int zistreambuf::fillOut() {
    for (;;) {
        if (state == fail) return -1;
        if (state == done) return 0;
        if (state == header) {
            if (!readHeader()) return -1;
            state = more_input;
        }
        if (state == more_input && inBuffPos == inBuffSize && fillIn() <= 0) {
            setProblem(readFailed ? "cannot be read" : "is cut short");
            return -1;
        }
        const size_t inAvail = inBuffSize - inBuffPos;
        const size_t outAvail = buffSize - outBuffPos;
        z_decompressor.next_in = reinterpret_cast<Bytef*>(inBuff.data() + inBuffPos);
        z_decompressor.avail_in = static_cast<uInt>(inAvail);
        z_decompressor.next_out = reinterpret_cast<Bytef*>(outBuff.data() + outBuffPos);
        z_decompressor.avail_out = static_cast<uInt>(outAvail);
        const int ret = inflate(&z_decompressor, Z_NO_FLUSH);
        inBuffPos += inAvail - z_decompressor.avail_in;
        const size_t produced = outAvail - z_decompressor.avail_out;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(outBuff.data() + outBuffPos), static_cast<uInt>(produced));
        length += static_cast<uint32_t>(produced);

        if (ret == Z_STREAM_END) {
            // The member's text is handed over before its trailer is read;
            // a mismatch there still marks the text as not to be trusted.
            handOver(outBuffPos + produced);
            if (!readTrailer()) return -1;
            // Another member may follow; the end of the input is the end.
            // Zero bytes up to the end are padding, which zcat ignores too.
            if (inBuffPos == inBuffSize) fillIn();
            if (inBuffPos < inBuffSize && inBuff[inBuffPos] == 0) {
                int b;
                while ((b = nextByte()) == 0) {
                }
                if (b > 0) {
                    setProblem("has trailing bytes that are not gzip data");
                    return -1;
                }
            }
            if (readFailed) {
                setProblem("cannot be read");
                return -1;
            }
            state = inBuffPos < inBuffSize ? header : done;
            return 0;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            // Z_DATA_ERROR, Z_MEM_ERROR, Z_STREAM_ERROR, Z_NEED_DICT
            setProblem(ret == Z_MEM_ERROR ? "cannot be inflated (out of memory)" : "holds corrupt compressed data");
            return -1;
        }
        outBuffPos += produced;
        if (z_decompressor.avail_out == 0) {
            // The window is full.  zlib may still hold output of its own even
            // when the input is used up, so ask it again before reading more.
            state = more_out;
            handOver(buffSize);
            return 0;
        }
        if (z_decompressor.avail_in != 0) {
            // Room on both sides and yet no progress: zlib never does this
            // with Z_NO_FLUSH, so treat it as a broken stream, not a loop.
            setProblem("holds corrupt compressed data");
            return -1;
        }
        state = more_input;
    }
}

int zistreambuf::underflow() {
    // A member may end without a byte to hand over (an empty member), so
    // keep going until a byte comes or the text ends.
    while (gptr() == egptr()) {
        if (state == done || state == fail) return traits_type::eof();
        fillOut();
    }
    return traits_type::to_int_type(*gptr());
}

zifstream::zifstream(const std::string& filename)
    : DataFile(filename), zistreambuf(static_cast<DataFile*>(this)), std::istream(static_cast<zistreambuf*>(this)) {
    if (!isOpen()) {
        setProblem(DataFile::problem());
        setstate(std::ios::badbit);
    }
}
