/*
 * Feeds a file to the scanner in blocks, opening it on construction.
 */
#include "ibFail.h"

ibFail::ibFail(const std::string& path) : path(path), buffer(BUFSIZE) {
    openBufferReader();
}

void ibFail::openBufferReader() {
    closeBufferReader();
    is.open(path, std::ios::in | std::ios::binary);
    if (is.is_open())
        is.clear();
    else
        is.setstate(std::ios::failbit);
}

void ibFail::closeBufferReader() {
    if (!is.fail() && is.is_open()) is.close();
}

int ibFail::readBuffer(char*& buff, int ruum) {
    if (is.fail() || ruum <= 0) return 0;
    // A short last block fails the stream but still counts: 10 bytes read 8 at a time give 8, then
    // 2, then 0.
    is.read(buff, ruum);
    return static_cast<int>(is.gcount());
}

char* ibFail::getBuffer() {
    return buffer.data();
}

int ibFail::getBufferSize() {
    return BUFSIZE;
}
