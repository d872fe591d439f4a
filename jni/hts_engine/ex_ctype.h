#ifndef EX_CTYPE_H
#define EX_CTYPE_H

#include <string>

// Case mapping of ISO-8859-15 (Latin-9) bytes.  The front end keeps every
// string as Latin-9 bytes, so the C library's locale-dependent tolower()
// cannot be used.
class ex_ctype {
public:
    /* iso15lower: lower-case partner of every byte, indexed by the unsigned byte */
    static const unsigned char iso15lower[256];
    /* iso15upper: upper-case partner of every byte, indexed by the unsigned byte */
    static const unsigned char iso15upper[256];

    /* toLower: lower-case partner of one byte */
    static char toLower(char c) { return static_cast<char>(iso15lower[static_cast<unsigned char>(c)]); }
    /* toLower: every byte of s replaced by its lower-case partner */
    static void toLower(std::string& s) {
        for (char& c : s) c = toLower(c);
    }
};

#endif
