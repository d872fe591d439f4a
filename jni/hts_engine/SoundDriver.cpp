#include "SoundDriver.h"

SoundDriver::~SoundDriver() = default;
