#ifndef ETTSGLOBALS_H
#define ETTSGLOBALS_H

#include <unordered_map>

#include "nivo_tts.h"

// The process-wide objects of the library, constructed when it is loaded and
// destroyed, in reverse order, when it is unloaded.  A UTF-16 code unit is an
// unsigned short here, the type JNI calls jchar, so that this header needs no
// JNI.  cnv is part of the library's exported interface, beside the native
// methods; everything else of the library is hidden.

/* etts: the process-wide synthesis facade, constructed when the library is loaded */
extern Nivo_tts etts;
/* to_iso: the upper half of ISO-8859-15, from UTF-16 code unit to Latin-9 byte (96 entries) */
extern const std::unordered_map<unsigned short, char> to_iso;

/* cnv: one UTF-16 code unit as one Latin-9 byte; 0xA2 when Latin-9 has no such character */
__attribute__((visibility("default"))) char cnv(unsigned short sf);

#endif
