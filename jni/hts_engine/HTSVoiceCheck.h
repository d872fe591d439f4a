#ifndef HTSVOICECHECK_H
#define HTSVOICECHECK_H

#include <cstddef>
#include <string>

// Checks a voice file the way libHTSEngine 1.10 reads it, before the engine
// sees it.  The engine trusts every count and position in the file: a range
// past the end, a PDF count that does not fit its block, a header line or a
// tree token longer than its 1024-byte buffers, an unclosed quote or a tree
// leaf without a PDF make it allocate gigabytes, write past its stack, read
// outside its tables or call exit().  A file passes only when every section,
// key, range, tree and PDF block is one the engine reads safely and loads
// without error, and every number in it is one the engine reads alike on
// 32-bit and 64-bit processors (within the range of int): the verdict and
// its reason are the same on every target.
class HTSVoiceCheck {
public:
    /* fits: checks the voice at path; true when the engine can load it, otherwise false after the one line
     * "Error: HTS voices cannot be loaded. (<file name>: <reason>)" on standard error */
    static bool fits(const std::string& path);
    /* check: checks the voice at path; "" when the engine can load it, else the reason, led by the file name */
    static std::string check(const std::string& path);
    /* checkBytes: the same over the size bytes of a voice file called name (not owned, only read) */
    static std::string checkBytes(const std::string& name, const unsigned char* data, size_t size);
};

#endif
