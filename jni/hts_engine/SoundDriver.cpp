/*
 * Lets a driver ignore marks, so only write must be overridden.
 */
#include "SoundDriver.h"

void SoundDriver::mark(const char*, size_t) {}
