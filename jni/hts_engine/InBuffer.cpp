#include "InBuffer.h"

#include <cstdio>

InBuffer::~InBuffer() {}

void InBuffer::openBufferReader() {}

void InBuffer::closeBufferReader() {}

int InBuffer::readBuffer(char*& buff, int ruum) {
    (void)buff;
    (void)ruum;
    return 0;
}

void InBuffer::pufferFullErrorHook() {
    std::fputs("puffer full error (vist ei saa juhtuda)\n", stdout);
    std::fflush(stdout);
}

void InBuffer::parseErrorHook(char* inbuf, char* p, char* ts) {
    (void)inbuf;
    (void)p;
    (void)ts;
    std::fputs("parse error hook (Sisendis midagi millele pole reeglit)\n", stdout);
    std::fflush(stdout);
}

char* InBuffer::getBuffer() {
    return nullptr;
}

int InBuffer::getBufferSize() {
    return 0;
}
