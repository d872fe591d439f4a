#include "ibStdin.h"

ibStdin::ibStdin(std::istream& in, int bufferSize) : input(in), buffer(bufferSize > 0 ? bufferSize : 1) {
    openBufferReader();
}

void ibStdin::openBufferReader() {
    closeBufferReader();
}

void ibStdin::closeBufferReader() {}

int ibStdin::readBuffer(char*& buff, int ruum) {
    if (ruum <= 0) return 0;
    std::streambuf* in = input.rdbuf();
    if (in == nullptr || !input.good()) return 0;
    typedef std::char_traits<char> traits;
    for (;;) {
        // A block ends at a line feed, so each line reaches the scanner as
        // soon as it is typed, and never holds more than ruum bytes.
        int n = 0;
        while (n < ruum) {
            const traits::int_type c = in->sbumpc();
            if (traits::eq_int_type(c, traits::eof())) {
                input.setstate(std::ios::eofbit);
                break;
            }
            buff[n++] = traits::to_char_type(c);
            if (buff[n - 1] == '\n') break;
        }
        if (n == 0) return 0;
        const bool emptyLine = !inLine && n == 1 && buff[0] == '\n';
        inLine = buff[n - 1] != '\n';
        if (!emptyLine) return n;
    }
}

char* ibStdin::getBuffer() {
    return buffer.data();
}

int ibStdin::getBufferSize() {
    return static_cast<int>(buffer.size());
}
