#ifndef UTF8LATIN9BUF_H
#define UTF8LATIN9BUF_H

#include <streambuf>
#include <string>

// Reads UTF-8 from another stream buffer and hands out Latin-9 bytes, one
// character at a time, so terminal input streams into the scanner converted
// exactly like Java text (characters outside Latin-9 become 0xA2).
class Utf8Latin9Buf : public std::streambuf {
public:
    /* Utf8Latin9Buf: reads from source, which it does not own */
    explicit Utf8Latin9Buf(std::streambuf* source) : source(source) {}

    /* toLatin9: converts a whole UTF-8 string the same way */
    static std::string toLatin9(const std::string& utf8);

protected:
    int_type underflow() override;

private:
    std::streambuf* source;
    char current = 0;
};

#endif
