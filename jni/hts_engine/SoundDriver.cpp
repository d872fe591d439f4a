#include "SoundDriver.h"

SoundDriver::~SoundDriver() = default;

void SoundDriver::mark(const char*, size_t) {}
