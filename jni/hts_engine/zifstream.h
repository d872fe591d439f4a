#ifndef ZIFSTREAM_H
#define ZIFSTREAM_H

#include <cstddef>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include <zlib.h>

// Stream buffer that inflates raw DEFLATE data pulled from a file buffer
// into a 32 KiB window and hands the window to the reader run by run.
class zistreambuf : public std::streambuf {
public:
    /* states: what the inflater needs next */
    enum states { fail = 0, done = 1, more_input = 2, more_out = 3 };

    /* zistreambuf: both 32 KiB buffers allocated once, empty get area; source is not owned */
    explicit zistreambuf(std::filebuf* source);
    /* ~zistreambuf: releases the inflater */
    ~zistreambuf() override;

protected:
    /* underflow: the next inflated byte (0-255) without consuming it, or end of file */
    int underflow() override;
    /* fillIn: reads the next compressed chunk; -1 without an open source, 0 when nothing was read, else the count */
    int fillIn();
    /* fillOut: inflates until a run can be handed over; 0 when handed over (or ended cleanly), -1 on exhausted input or
     * failure */
    int fillOut();

private:
    zistreambuf(const zistreambuf&) = delete;
    zistreambuf& operator=(const zistreambuf&) = delete;

    /* handOver: makes the first pending bytes of outBuff the get area */
    void handOver(size_t pending);

    static const size_t buffSize = 32768;

    z_stream z_decompressor;
    bool z_ready;  // inflateInit2 succeeded, so inflateEnd is due
    std::filebuf* mySource;
    std::vector<char> inBuff;
    std::vector<char> outBuff;
    size_t inBuffSize;
    size_t inBuffPos;
    size_t outBuffPos;
    states state;
};

// Input stream over a gzip file written without optional header fields:
// the 10-byte fixed header is skipped, the rest is inflated on the fly.
class zifstream : public std::filebuf, public zistreambuf, public std::istream {
public:
    /* zifstream: opens filename; a file that cannot be opened leaves the stream bad */
    explicit zifstream(const std::string& filename);

    // Both buffer bases share names with the stream; the stream's win.
    using std::istream::fail;
    using std::istream::getloc;
    using std::istream::imbue;
    using std::istream::sync;

private:
    zifstream(const zifstream&) = delete;
    zifstream& operator=(const zifstream&) = delete;
};

#endif
