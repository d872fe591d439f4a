#include "EngineMemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace {

// A heap block's header and rounding, on top of what is asked for.
const size_t kBlock = 2 * sizeof(void*) + 16;

// A quarter more, for what an estimate leaves out and what the heap wastes.
size_t withMargin(size_t bytes) {
    return bytes > SIZE_MAX - bytes / 4 ? SIZE_MAX : bytes + bytes / 4;
}

size_t times(size_t a, size_t b) {
    return b != 0 && a > SIZE_MAX / b ? SIZE_MAX : a * b;
}

}  // namespace

size_t EngineMemory::forVoice(size_t fileBytes) {
    // Measured on the demo voice: the loaded models take 1.3 times the file,
    // and at the peak, with the section being read beside them, 1.6 times.
    return withMargin(times(fileBytes, 3) / 2 + (512u << 10));
}

size_t EngineMemory::forStates(const HTS_Engine& engine, char* const* lines, size_t n) {
    const HTS_ModelSet& ms = engine.ms;
    if (ms.num_voices == 0 || !ms.stream) return 0;
    // Per state: its duration, and for each stream a row of means and one of
    // variances over all windows, their pointers, the MSD weight and the GV
    // switch.
    size_t perState = sizeof(size_t) + sizeof(double);
    for (size_t s = 0; s < ms.num_streams; ++s) {
        const HTS_Model& m = ms.stream[0][s];
        const size_t row = times(m.vector_length, ms.window ? ms.window[s].size : m.num_windows) * sizeof(double);
        perState += 2 * (row + kBlock + sizeof(double*)) + sizeof(double) + sizeof(HTS_Boolean);
    }
    // Per line: the label record, its name and the states' copy of the model
    // set's durations while they are found.
    size_t bytes = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t name = lines[i] ? std::strlen(lines[i]) + 1 : 0;
        bytes += sizeof(HTS_LabelString) + name + 2 * kBlock + 2 * ms.num_states * sizeof(double);
    }
    bytes += times(times(n, ms.num_states), perState);
    // The streams' GV vectors.
    for (size_t s = 0; s < ms.num_streams; ++s) bytes += 2 * (ms.stream[0][s].vector_length * sizeof(double) + kBlock);
    return withMargin(bytes);
}

size_t EngineMemory::forParameters(const HTS_Engine& engine) {
    // Per frame: for each stream its means and inverse variances over all
    // windows, the band matrix and vectors of the solver, the parameters and
    // their copy, and a heap block header for each per-frame row; then the
    // samples.  Measured, the engine needs a little less than the estimate.
    const size_t frames = engine.sss.total_frame;
    size_t perFrame = engine.condition.fperiod * sizeof(double);
    for (size_t i = 0; i < engine.sss.nstream; ++i) {
        const HTS_SStream& s = engine.sss.sstream[i];
        const size_t doubles = 2 * s.vector_length * s.win_size + 2 * s.vector_length + 2 * s.win_max_width + 3;
        perFrame += doubles * sizeof(double) + 5 * kBlock + 2 * sizeof(HTS_Boolean);
    }
    return withMargin(times(perFrame, frames));
}

bool EngineMemory::available(size_t bytes) {
    if (bytes == SIZE_MAX) return false;
    if (bytes == 0) return true;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    // What was freed before the heap keeps, and the engine's blocks will
    // come from there first.
    const size_t reusable = mallinfo2().fordblks;
    if (reusable >= bytes) return true;
    bytes -= reusable;
#endif
    // Mapped, not allocated: malloc could serve a block from heap it keeps
    // and would grow the heap for good; a mapping asks the system for the
    // address space and commit the engine's blocks will take, and is gone
    // again, never touched, at once.
    void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED) return false;
    munmap(probe, bytes);
    return true;
}
