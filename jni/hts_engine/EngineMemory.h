#ifndef ENGINEMEMORY_H
#define ENGINEMEMORY_H

#include <cstddef>

#include "HTS_engine.h"

// What the HTS engine's stages will take from the heap, estimated before each
// of them runs.  The engine does not look at its allocations: a failed one is
// dereferenced and the process dies by a signal.  So a stage whose memory
// cannot be had now must not run; the estimates are generous on purpose.
class EngineMemory {
public:
    /* forVoice: bytes the engine's load of a voice file of fileBytes takes at its peak (its sections are read into
     * memory whole while the models are built) */
    static size_t forVoice(size_t fileBytes);
    /* forStates: bytes the state-sequence stage takes for the n label lines (label names) with engine's voice */
    static size_t forStates(const HTS_Engine& engine, char* const* lines, size_t n);
    /* forParameters: bytes the parameter and sample stages take for the state sequence the engine holds now, over
     * the streams of its state set */
    static size_t forParameters(const HTS_Engine& engine);
    /* available: whether bytes more can be had from the heap and the system now (SIZE_MAX: never) */
    static bool available(size_t bytes);
};

#endif
