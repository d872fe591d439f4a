#ifndef ETTS_JOIN_SUPPORT_H
#define ETTS_JOIN_SUPPORT_H

// Measures of how the phrase-wise audio of a sentence sounds at the joins of
// its pieces, held against the whole-sentence audio of the same sentence:
// what a listener hears as a click (a sample step no nearby whole-sentence
// step matches), a level dip, and a change of timbre (band energies of short
// frames).  Shared by the continuity test and the quality benchmark.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace join_support {

using Samples = std::vector<short>;

/* samples: little-endian 16-bit bytes as samples */
template <class Bytes>
Samples samples(const Bytes& bytes) {
    Samples s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<short>(static_cast<unsigned short>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    return s;
}

/* largestStep: the largest |x[i] - x[i-1]| for i in [from, to), clamped to the audio */
inline int largestStep(const Samples& x, long from, long to) {
    int m = 0;
    for (long i = std::max(1L, from); i < std::min(to, static_cast<long>(x.size())); ++i)
        m = std::max(m, std::abs(x[static_cast<size_t>(i)] - x[static_cast<size_t>(i) - 1]));
    return m;
}

/* stepRatio: the largest step of the phrase-wise audio within 5 ms of the join over the largest of the whole-sentence
 * audio within 30 ms of it; at least 1 in the denominator */
inline double stepRatio(const Samples& phrase, const Samples& whole, size_t join, size_t rate) {
    const long j = static_cast<long>(join), near = static_cast<long>(rate / 200), wide = static_cast<long>(rate * 3 / 100);
    const int p = largestStep(phrase, j - near, j + near);
    const int w = largestStep(whole, j - wide, j + wide);
    return static_cast<double>(p) / std::max(1, w);
}

/* rms: root mean square of x[from, from + n), clamped */
inline double rms(const Samples& x, size_t from, size_t n) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = from; i < from + n && i < x.size(); ++i, ++count) sum += static_cast<double>(x[i]) * x[i];
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

/* levelDip: the level of the phrase-wise audio from 10 ms before the join to 20 ms after it against the
 * whole-sentence audio's there, in dB, 0 when not quieter (a floor of 30 in sample units keeps silence from counting);
 * over 30 ms, as two renderings of the same noise differ little, while a fade of two unlike waveforms would dip */
inline double levelDip(const Samples& phrase, const Samples& whole, size_t join, size_t rate) {
    const size_t from = join > rate / 100 ? join - rate / 100 : 0, n = rate * 3 / 100;
    if (from + n > phrase.size() || from + n > whole.size()) return 0;
    return std::min(0.0, 20.0 * std::log10((rms(phrase, from, n) + 30.0) / (rms(whole, from, n) + 30.0)));
}

/* BandFrames: the log band energies (dB) of 20 ms frames of audio, in bands of equal width on the mel scale up to
 * half the rate; a frame of silence gets the floor */
class BandFrames {
public:
    static const size_t kBands = 16;

    BandFrames(const Samples& x, size_t rate) : length(rate / 50) {
        size_t n = 1;
        while (n < length) n <<= 1;
        fftSize = n;
        auto mel = [](double hz) { return 2595.0 * std::log10(1.0 + hz / 700.0); };
        const double top = mel(rate / 2.0);
        bandOf.assign(n / 2, kBands - 1);
        for (size_t k = 0; k < n / 2; ++k)
            bandOf[k] = std::min(kBands - 1, static_cast<size_t>(mel(k * static_cast<double>(rate) / n) / top * kBands));
        std::vector<std::complex<double>> buf(n);
        for (size_t f = 0; (f + 1) * length <= x.size(); ++f) {
            for (size_t i = 0; i < n; ++i) {
                const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * (i + 0.5) / length);
                buf[i] = i < length ? x[f * length + i] * hann : 0.0;
            }
            fft(buf);
            std::vector<double> e(kBands, 0.0);
            for (size_t k = 1; k < n / 2; ++k) e[bandOf[k]] += std::norm(buf[k]);
            for (double& v : e) v = 10.0 * std::log10(v + 1e3);
            bands.push_back(e);
        }
    }
    /* frameLength: samples per frame */
    size_t frameLength() const { return length; }
    size_t size() const { return bands.size(); }
    /* distance: the root mean square over the bands of the dB difference between frame f here and in other */
    double distance(const BandFrames& other, size_t f) const {
        double sum = 0;
        for (size_t b = 0; b < kBands; ++b) sum += (bands[f][b] - other.bands[f][b]) * (bands[f][b] - other.bands[f][b]);
        return std::sqrt(sum / kBands);
    }

private:
    static void fft(std::vector<std::complex<double>>& a) {
        const size_t n = a.size();
        for (size_t i = 1, j = 0; i < n; ++i) {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(a[i], a[j]);
        }
        for (size_t len = 2; len <= n; len <<= 1) {
            const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
            for (size_t i = 0; i < n; i += len) {
                std::complex<double> t = 1.0;
                for (size_t k = 0; k < len / 2; ++k, t *= w) {
                    const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * t;
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                }
            }
        }
    }

    size_t length;
    size_t fftSize = 0;
    std::vector<size_t> bandOf;
    std::vector<std::vector<double>> bands;
};

}  // namespace join_support

#endif
