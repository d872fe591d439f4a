// Java text to Latin-9: every UTF-16 code unit against glibc's own
// ISO-8859-15 converter, not against a copy of the table.
#include <gtest/gtest.h>
#include <iconv.h>

#include "EttsGlobals.h"

namespace {

// What iconv makes of one code unit: the byte, or -1 when it has none.
int iconvByte(iconv_t cd, unsigned unit) {
    char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};  // UTF-16LE
    char out[8];
    char* inp = in;
    char* outp = out;
    size_t inLeft = sizeof in, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) return -1;
    if (outp - out != 1) return -1;
    return static_cast<unsigned char>(out[0]);
}

}  // namespace

TEST(Cnv, EveryCodeUnitAgreesWithIconv) {
    iconv_t cd = iconv_open("ISO-8859-15", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int mismatches = 0;
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        int expected;
        if (u >= 0xD800 && u <= 0xDFFF) {
            expected = 0xA2;  // a surrogate half alone is no character
        } else if (u >= 0x80 && u <= 0x9F) {
            expected = 0xA2;  // C1 controls are not passed on, though iconv would
        } else {
            int b = iconvByte(cd, u);
            expected = b < 0 ? 0xA2 : b;
        }
        int got = static_cast<unsigned char>(cnv(static_cast<unsigned short>(u)));
        if (got != expected && ++mismatches < 10)
            ADD_FAILURE() << std::hex << "U+" << u << ": cnv gives " << got << ", expected " << expected;
    }
    iconv_close(cd);
    EXPECT_EQ(mismatches, 0);
}

TEST(Cnv, MapHoldsTheUpperHalfOfLatin9) {
    EXPECT_EQ(to_iso.size(), 96u);
    struct Case {
        unsigned short unit;
        unsigned char byte;
    } cases[] = {
        {0x0054, 0x54}, {0x00F5, 0xF5}, {0x0160, 0xA6}, {0x20AC, 0xA4}, {0x00A4, 0xA2}, {0x0101, 0xA2},
        {0x0085, 0xA2}, {0x2014, 0xA2}, {0xD83D, 0xA2}, {0xDE00, 0xA2}, {0x0000, 0x00}, {0x00A0, 0xA0},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<unsigned char>(cnv(c.unit)), c.byte) << std::hex << c.unit;
}
