/*
 * Gives the optional callbacks do-nothing defaults; a driver overriding event must override
 * wantsEvents too.
 */
#include "SoundDriver.h"

void SoundDriver::mark(const char*, size_t) {}

bool SoundDriver::wantsEvents() const {
    return false;
}

void SoundDriver::event(const TextEvent&) {}
