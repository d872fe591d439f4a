#include "SentencePitch.h"

#include <cstring>

#include "EngineMemory.h"

namespace {

// The engine's one MSD stream, log F0; none (returns false) for other voices.
bool pitchStream(const HTS_SStreamSet& sss, size_t& index) {
    for (size_t i = 0; i < sss.nstream; ++i)
        if (sss.sstream[i].msd) {
            index = i;
            return true;
        }
    return false;
}

}  // namespace

bool SentencePitch::make(HTS_Engine& engine, char** lines, size_t from, size_t to) {
    if (made && from == madeFrom && to == madeTo) return true;
    made = false;
    if (from >= to) return false;
    // A second engine record on the same voice and settings, with stages of
    // its own; the voice and the settings' arrays stay the engine's.
    HTS_Engine e = engine;
    std::memset(&e.label, 0, sizeof e.label);
    std::memset(&e.sss, 0, sizeof e.sss);
    std::memset(&e.pss, 0, sizeof e.pss);
    std::memset(&e.gss, 0, sizeof e.gss);
    e.condition.stop = FALSE;
    // Its memory is asked for before each stage: the engine would crash.
    if (!EngineMemory::available(EngineMemory::forStates(e, lines + from, to - from))) return false;
    bool ok = HTS_Engine_generate_state_sequence_from_strings(&e, lines + from, to - from) == TRUE &&
              pitchStream(e.sss, stream);
    if (ok) {
        // Only the F0 stream is generated: the state streams, thresholds
        // and weights are seen from its index on, as a set of one stream.
        HTS_SStream* all = e.sss.sstream;
        const size_t nstream = e.sss.nstream;
        e.sss.sstream = all + stream;
        e.sss.nstream = 1;
        e.condition.msd_threshold += stream;
        e.condition.gv_weight += stream;
        ok = EngineMemory::available(EngineMemory::forParameters(e)) &&
             HTS_Engine_generate_parameter_sequence(&e) == TRUE && e.pss.nstream == 1;
        if (ok) {
            nstate = e.sss.nstate;
            stateStart.assign(1, 0);
            for (size_t s = 0; s < e.sss.total_state; ++s) stateStart.push_back(stateStart.back() + e.sss.duration[s]);
            const HTS_PStream& p = e.pss.pstream[0];
            f0.assign(e.pss.total_frame, HTS_NODATA);
            for (size_t f = 0, v = 0; f < f0.size() && v < p.length; ++f)
                if (p.msd_flag[f]) f0[f] = p.par[v++][0];
        }
        // The refresh below frees the one-stream parameter set and the
        // whole state set.
        e.sss.sstream = all;
        e.sss.nstream = nstream;
    }
    HTS_Engine_refresh(&e);
    made = ok;
    madeFrom = from;
    madeTo = to;
    return ok;
}

void SentencePitch::apply(HTS_Engine& engine, size_t from) const {
    size_t index = 0;
    if (!made || from < madeFrom || !pitchStream(engine.sss, index) || index != stream || engine.sss.nstate != nstate ||
        index >= engine.pss.nstream)
        return;
    HTS_PStream& p = engine.pss.pstream[index];
    const size_t offset = (from - madeFrom) * nstate;
    // State by state: with a speed other than 1 the engine spreads the
    // frames over a call's states, and the two calls' counts may differ.
    size_t frame = 0, voiced = 0;
    for (size_t s = 0; s < engine.sss.total_state; ++s) {
        const size_t d = engine.sss.duration[s];
        const size_t ls = offset + s;
        const size_t ld = ls + 1 < stateStart.size() ? stateStart[ls + 1] - stateStart[ls] : 0;
        for (size_t j = 0; j < d; ++j, ++frame) {
            if (frame >= engine.pss.total_frame || !p.msd_flag[frame]) continue;
            if (voiced >= p.length) return;
            const double v = ld > 0 ? f0[stateStart[ls] + j * ld / d] : HTS_NODATA;
            if (v != HTS_NODATA) p.par[voiced][0] = v;
            ++voiced;
        }
    }
}
