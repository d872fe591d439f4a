#include "SentenceVocoder.h"

#include <algorithm>

// The engine's vocoder calls: exported by the engine's library (its sample
// stage is made of them) but declared only in its private header.
extern "C" {
typedef struct _HTS_Vocoder HTS_Vocoder;
void HTS_Vocoder_initialize(HTS_Vocoder* v, size_t m, size_t stage, HTS_Boolean use_log_gain, size_t rate,
                            size_t fperiod);
void HTS_Vocoder_synthesize(HTS_Vocoder* v, size_t m, double lf0, double* spectrum, size_t nlpf, double* lpf,
                            double alpha, double beta, double volume, double* rawdata, HTS_Audio* audio);
void HTS_Vocoder_clear(HTS_Vocoder* v);
}

namespace {

// The record is some 270 bytes on a 64-bit processor (two dozen pointers,
// sizes and doubles); four times that leaves room for any build of it.
const size_t kRecordBytes = 1024;

HTS_Vocoder* vocoderOf(const std::unique_ptr<unsigned char[]>& record) {
    return reinterpret_cast<HTS_Vocoder*>(record.get());
}

// Where one stream's parameters of a frame are: an MSD stream holds them
// for its voiced frames only, in order.
class StreamCursor {
public:
    StreamCursor(const HTS_PStream& s, size_t frame) : s(s), index(frame) {
        if (s.msd_flag) index = static_cast<size_t>(std::count(s.msd_flag, s.msd_flag + frame, TRUE));
    }
    // The frame's parameters, null for an unvoiced frame; the next frame's next.
    const double* next(size_t frame) {
        if (s.msd_flag && !s.msd_flag[frame]) return nullptr;
        return index < s.length ? s.par[index++] : nullptr;
    }

private:
    const HTS_PStream& s;
    size_t index;
};

}  // namespace

SentenceVocoder::SentenceVocoder() : record(new unsigned char[kRecordBytes]()) {}

SentenceVocoder::~SentenceVocoder() {
    restart();
}

void SentenceVocoder::restart() {
    if (running) HTS_Vocoder_clear(vocoderOf(record));
    running = false;
}

bool SentenceVocoder::speak(HTS_Engine& engine, size_t from, size_t count) {
    const HTS_PStreamSet& pss = engine.pss;
    // What the engine's sample stage checks before it makes a sample.
    if ((pss.nstream != 2 && pss.nstream != 3) || pss.pstream[0].vector_length == 0 ||
        pss.pstream[1].vector_length != 1 || (pss.nstream == 3 && pss.pstream[2].vector_length % 2 == 0)) {
        return false;
    }
    const HTS_Condition& c = engine.condition;
    const size_t m = pss.pstream[0].vector_length - 1;
    if (!running || m != order) {
        restart();
        HTS_Vocoder_initialize(vocoderOf(record), m, c.stage, c.use_log_gain, c.sampling_frequency, c.fperiod);
        running = true;
        order = m;
    }
    spectrum.resize(m + 1);
    const size_t nlpf = pss.nstream == 3 ? pss.pstream[2].vector_length : 0;
    lowPass.resize(nlpf);
    HTS_Audio* audio = c.audio_buff_size > 0 ? &engine.audio : nullptr;
    from = std::min(from, pss.total_frame);
    const size_t to = from + std::min(count, pss.total_frame - from);
    StreamCursor mgc(pss.pstream[0], from), lf0(pss.pstream[1], from);
    // Without a low-pass stream its cursor stands on the spectrum's, unread.
    StreamCursor lpf(pss.pstream[nlpf > 0 ? 2 : 0], from);
    for (size_t f = from; f < to && !engine.condition.stop; ++f) {
        const double* s = mgc.next(f);
        for (size_t k = 0; k <= m; ++k) spectrum[k] = s ? s[k] : HTS_NODATA;
        const double* p = lf0.next(f);
        if (nlpf > 0) {
            const double* l = lpf.next(f);
            for (size_t k = 0; k < nlpf; ++k) lowPass[k] = l ? l[k] : HTS_NODATA;
        }
        HTS_Vocoder_synthesize(vocoderOf(record), m, p ? p[0] : HTS_NODATA, spectrum.data(), nlpf,
                               nlpf > 0 ? lowPass.data() : nullptr, c.alpha, c.beta, c.volume, nullptr, audio);
    }
    return true;
}
