#include "ibStdin.h"

#include <string>

ibStdin::ibStdin(std::istream& in, int bufferSize) : input(in), buffer(bufferSize > 0 ? bufferSize : 1) {
    openBufferReader();
}

ibStdin::~ibStdin() {}

void ibStdin::openBufferReader() {
    closeBufferReader();
}

void ibStdin::closeBufferReader() {}

int ibStdin::readBuffer(char*& buff, int ruum) {
    if (ruum <= 0) return 0;
    for (;;) {
        // The rest of a line longer than the last block comes first.
        std::streamsize n = ss.readsome(buff, ruum);
        if (n > 0) return static_cast<int>(n);
        if (!input.good()) return 0;
        std::string line;
        std::getline(input, line);
        if (line.empty()) continue;
        // A line feed is an ignored byte for the scanner, so it keeps the last
        // word of a line apart from the first word of the next one.
        if (!input.eof()) line += '\n';
        ss.clear();
        ss.str(line);
    }
}

char* ibStdin::getBuffer() {
    return buffer.data();
}

int ibStdin::getBufferSize() {
    return static_cast<int>(buffer.size());
}
