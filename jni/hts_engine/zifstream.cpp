#include "zifstream.h"

#include <cstring>

zistreambuf::zistreambuf(std::filebuf* source)
    : z_ready(false),
      mySource(source),
      inBuff(buffSize, 0),
      outBuff(buffSize, 0),
      inBuffSize(0),
      inBuffPos(0),
      outBuffPos(0),
      state(more_input) {
    std::memset(&z_decompressor, 0, sizeof z_decompressor);
    z_decompressor.zalloc = Z_NULL;
    z_decompressor.zfree = Z_NULL;
    z_decompressor.opaque = Z_NULL;
    // Negative window bits: raw DEFLATE, no zlib header and no Adler-32.
    if (inflateInit2(&z_decompressor, -15) == Z_OK)
        z_ready = true;
    else
        state = fail;
    char* end = outBuff.data() + buffSize;
    setg(end, end, end);
}

zistreambuf::~zistreambuf() {
    if (z_ready) inflateEnd(&z_decompressor);
}

int zistreambuf::fillIn() {
    if (mySource == nullptr || !mySource->is_open()) return -1;
    std::streamsize got = 0;
    try {
        got = mySource->sgetn(inBuff.data(), static_cast<std::streamsize>(buffSize));
    } catch (...) {
        // libstdc++'s filebuf throws on a read error (a directory, an I/O
        // error); for the reader that is just the end of the input.
        got = 0;
    }
    if (got < 1) return 0;
    inBuffPos = 0;
    inBuffSize = static_cast<size_t>(got);
    return static_cast<int>(got);
}

void zistreambuf::handOver(size_t pending) {
    if (pending == 0) return;
    setg(outBuff.data(), outBuff.data(), outBuff.data() + pending);
    outBuffPos = 0;
}

int zistreambuf::fillOut() {
    if (state == fail) return -1;
    for (;;) {
        if (inBuffSize == 0 || state == more_input) {
            int got = fillIn();
            if (got <= 0) return -1;
        }
        size_t inAvail = inBuffSize - inBuffPos;
        size_t outAvail = buffSize - outBuffPos;
        z_decompressor.next_in = reinterpret_cast<Bytef*>(inBuff.data() + inBuffPos);
        z_decompressor.avail_in = static_cast<uInt>(inAvail);
        z_decompressor.next_out = reinterpret_cast<Bytef*>(outBuff.data() + outBuffPos);
        z_decompressor.avail_out = static_cast<uInt>(outAvail);
        int ret = inflate(&z_decompressor, Z_NO_FLUSH);
        inBuffPos += inAvail - z_decompressor.avail_in;
        size_t produced = outAvail - z_decompressor.avail_out;

        if (ret == Z_STREAM_END) {
            state = done;
            handOver(outBuffPos + produced);
            return 0;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            // Z_DATA_ERROR, Z_MEM_ERROR, Z_STREAM_ERROR, Z_NEED_DICT
            state = fail;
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
            state = fail;
            return -1;
        }
        state = more_input;
    }
}

int zistreambuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (state == done) return traits_type::eof();
    fillOut();
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    return traits_type::eof();
}

zifstream::zifstream(const std::string& filename)
    : std::filebuf(), zistreambuf(static_cast<std::filebuf*>(this)), std::istream(static_cast<zistreambuf*>(this)) {
    std::filebuf::open(filename, std::ios::in | std::ios::binary);
    if (std::filebuf::is_open()) {
        // The fixed gzip header is skipped unread: the dictionaries are
        // written without optional fields, so DEFLATE data starts at 10.
        std::filebuf::pubseekpos(10, std::ios::in);
    } else {
        setstate(std::ios::badbit);
    }
}
