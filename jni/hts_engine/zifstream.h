#ifndef ZIFSTREAM_H
#define ZIFSTREAM_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include <zlib.h>

#include "DataFile.h"

// Stream buffer that reads gzip data pulled from another stream buffer: it
// checks each member's header, inflates the DEFLATE data into a 32 KiB
// window handed to the reader run by run, and checks the member's trailer
// (CRC-32 and length).  Members that follow one another are read as one
// text, as zcat reads them.  Whatever goes wrong ends the text and is kept
// as a problem the owner can report.
class zistreambuf : public std::streambuf {
public:
    /* states: what the inflater needs next */
    enum states { fail = 0, done = 1, more_input = 2, more_out = 3, header = 4 };

    /* zistreambuf: both 32 KiB buffers allocated once, empty get area; source (compressed bytes) is not owned */
    explicit zistreambuf(std::streambuf* source);
    /* ~zistreambuf: releases the inflater */
    ~zistreambuf() override;

    /* problem: why the text ended early or is not to be trusted ("is cut short", ...), or null while none */
    const char* problem() const { return why; }
    /* finished: whether the whole text has been read and every trailer matched */
    bool finished() const { return state == done; }
    /* sizeHint: the decompressed size the last member's trailer announces, bounded by what the compressed size can
       hold; 0 when unknown.  Call before the first read: it moves the source */
    size_t sizeHint();

protected:
    /* underflow: the next inflated byte (0-255) without consuming it, or end of file */
    int underflow() override;
    /* fillIn: reads the next compressed chunk; -1 without a source, 0 when nothing was read, else the count */
    int fillIn();
    /* fillOut: inflates until a run can be handed over; 0 when handed over (or a member or the text ended cleanly),
       -1 on failure */
    int fillOut();
    /* sourceFailed: whether the source's last read failed, not merely ended; the file stream's source tells */
    virtual bool sourceFailed() const { return false; }
    /* setProblem: ends the text with the first problem found */
    void setProblem(const char* what);

private:
    zistreambuf(const zistreambuf&) = delete;
    zistreambuf& operator=(const zistreambuf&) = delete;

    /* handOver: makes the first pending bytes of outBuff the get area */
    void handOver(size_t pending);
    /* nextByte: the next compressed byte, consumed, or -1 at the end of the input */
    int nextByte();
    /* readHeader: checks and skips one member header */
    bool readHeader();
    /* readTrailer: checks the member trailer against what was inflated */
    bool readTrailer();

    static const size_t buffSize = 32768;

    z_stream z_decompressor;
    bool z_ready;  // inflateInit2 succeeded, so inflateEnd is due
    std::streambuf* mySource;
    std::vector<char> inBuff;
    std::vector<char> outBuff;
    size_t inBuffSize;
    size_t inBuffPos;
    size_t outBuffPos;
    states state;
    const char* why;   // the first problem, or null
    uLong crc;         // CRC-32 of the member inflated so far
    uint32_t length;   // its length, modulo 2^32 as the trailer keeps it
    unsigned members;  // members begun
    bool readFailed;   // the source could not be read (not merely ended)
};

// Input stream over a gzip file: the data file, the inflating buffer over it,
// and an input stream over that.
class zifstream : public DataFile, public zistreambuf, public std::istream {
public:
    /* zifstream: opens filename; a file that cannot be opened or is not a regular file (a FIFO, a directory) leaves
       the stream bad and the problem set, at once */
    explicit zifstream(const std::string& filename);

    // Both buffer bases share names with the stream; the stream's win.
    using std::istream::fail;
    using std::istream::getloc;
    using std::istream::imbue;
    using std::istream::sync;
    using zistreambuf::problem;

private:
    zifstream(const zifstream&) = delete;
    zifstream& operator=(const zifstream&) = delete;
};

#endif
