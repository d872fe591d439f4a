/*
 * Default behaviour of a text source that overrides nothing: it is at end of input from the first
 * read, and only its two error hooks have a visible effect.
 */
#include "InBuffer.h"

#include <iostream>

InBuffer::InBuffer() : messages(&std::cout) {}

void InBuffer::openBufferReader() {}

void InBuffer::closeBufferReader() {}

int InBuffer::readBuffer(char*& buff, int ruum) {
    (void)buff;
    (void)ruum;
    return 0;
}

void InBuffer::pufferFullErrorHook() {
    if (messages == nullptr) return;
    *messages << "puffer full error (vist ei saa juhtuda)\n";
    // The line has no std::endl, so without this it could sit in the stream's buffer.
    messages->flush();
}

void InBuffer::parseErrorHook(char* inbuf, char* p, char* ts) {
    (void)inbuf;
    (void)p;
    (void)ts;
    if (messages == nullptr) return;
    *messages << "parse error hook (Sisendis midagi millele pole reeglit)\n";
    messages->flush();
}

char* InBuffer::getBuffer() {
    return nullptr;
}

int InBuffer::getBufferSize() {
    return 0;
}

// Holds only while delivered bytes match the caller's text one for one; a source that adds, drops
// or converts bytes must override this, or later spans shift.
Span InBuffer::span(size_t b, size_t e) {
    return Span{b, e};
}

void InBuffer::keepSpans() {}
