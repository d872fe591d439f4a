/*
 * Forwards chunks to an OutFile, counting only bytes it accepted; open resets that count even when
 * opening fails.
 */
#include "RawSoundDriver.h"

RawSoundDriver::~RawSoundDriver() {
    out.close();
}

bool RawSoundDriver::open(const std::string& path) {
    dataBytes = 0;
    return out.open(path);
}

int RawSoundDriver::write(char* buff, size_t, size_t buff_size) {
    if (!out.write(buff, buff_size)) return 0;
    dataBytes += buff_size;
    return 1;
}

bool RawSoundDriver::close() {
    return out.close();
}
