// What cutting sentences into pieces does to the speech: for every sentence
// of the corpus, the parameters the engine generates for the pieces (each
// call's heard frames, joined) against those it generates for the whole
// sentence in one call.  Mel-cepstral distortion in dB over all frames
// (coefficients 1 and up), F0 error in cents over the frames voiced in both,
// frames whose voicing differs; per sentence and in the frames near a join.
// Then the waveforms as a listener gets them, the wrapper's phrase-wise audio
// against its whole-sentence audio of the same sentence, at every join: the
// step ratio (largest sample step within 5 ms of the join over
// the largest of the whole-sentence audio within 30 ms), the level dip of 5 ms
// windows, and the band-energy distance of 20 ms frames within 50 ms of a join
// over the mean distance of frames of the same voicing and level 100 ms or
// more away from any join (1: a join sounds like the rest of the pieces),
// for all joins and apart for those in a pause and at a word start; the same
// distance in dB for the join's frames in the earlier and in the later piece,
// against the mean of all frames away from joins; the band distance over
// the distance two renderings of the same parameters lie apart (the whole
// sentence's parameters, the vocoder started afresh at each join; frames of
// the same class, away from joins), which is what a frame's difference from
// the whole sentence would be without any difference of parameters; and the
// joins of the largest such ratio (--worst of them).
//
//   bench_phrase_quality [corpus] [--first-words N] [--first-pause N] [--first-rest N] [--min N] [--rest N] [--max N] [--max-call N] [--context N] [--first-context PERCENT] [--pitch-context N] [--first-pitch-context N] [--max-pitch N] [--own-pitch] [--every K] [--worst N]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <map>

#include "HTSEng.h"
#include "HTS_engine.h"
#include "HTSaudio.h"
#include "join_support.h"
#include "PhraseCutter.h"
#include "SentencePitch.h"
#include "nivo_tts.h"
#include "sentence_labels.h"
#include "speech_support.h"

namespace {

using sentence_labels::Lines;

const size_t kJoinFrames = 10;  // frames on either side of a join that count as the join

// Generated parameters of some frames: mel-cepstra and log F0 (HTS_NODATA unvoiced).
struct Params {
    // One entry per heard frame, indexed [frame][coefficient]. Both vectors grow together in
    // generate, so lf0.size() serves as the frame count of either.
    std::vector<std::vector<double>> mcep;
    std::vector<double> lf0;
};

// The unvoiced marker lies far below -1e9, while a real log F0 is a small number (120 Hz gives
// about 4.79), so the exact threshold does not matter.
bool isVoiced(double lf0) {
    return lf0 > -1e9;
}

// The engine of the voice, run stage by stage as the wrapper does.
class Engine {
public:
    Engine() {
        std::memset(&e, 0, sizeof e);
        HTS_Engine_initialize(&e);
        std::string voice = std::string(ETTS_DEMO_DATA) + "/vork.htsvoice";
        char* voices[] = {&voice[0]};
        ok = HTS_Engine_load(&e, voices, 1) == TRUE;
    }
    ~Engine() {
        HTS_Engine_clear(&e);
        EttsAudio_release_interface(&e.audio);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Appends the heard frames of lines [from, to) (all of them without a piece).
    bool generate(char** lines, const PhraseCutter::Piece& p, bool windowed, Params& out) {
        // The longer stretch is worth a run just when it reaches past the piece on either side;
        // otherwise the piece's own F0 stands.
        const bool longPitch = windowed && pitchOn && (p.pitchFrom < p.from || p.pitchTo > p.to);
        // This works in the same engine, so it has to come before the piece's own state sequence
        // is generated.
        if (longPitch) pitch.make(e, lines, p.pitchFrom, p.pitchTo);
        if (HTS_Engine_generate_state_sequence_from_strings(&e, lines + p.from, p.to - p.from) != TRUE ||
            HTS_Engine_generate_parameter_sequence(&e) != TRUE)
            return false;
        // The place matters: the piece's parameters exist by now, and the copy-out below has not
        // yet taken them.
        if (longPitch) pitch.apply(e, p.from);
        PhraseCutter::Window w{0, 0};
        if (windowed) w = PhraseCutter::window(e, p);
        // With the stop flag up the engine copies the parameters out and makes no sample.
        HTS_Engine_set_stop_flag(&e, TRUE);
        if (HTS_Engine_generate_sample_sequence(&e) != TRUE) return false;
        // Read before the refresh below, which drops the generated frames.
        const size_t total = HTS_Engine_get_total_frame(&e);
        if (!windowed) w = PhraseCutter::Window{0, total};
        const size_t order = e.gss.gstream[0].vector_length;
        // The second bound cuts a window that runs past the generated frames: with skip 30, count
        // 100 and total 120, frames 30 to 119 are appended, 90 in number. Such a shortfall shows
        // up in main as a differing frame count.
        for (size_t f = w.skip; f < w.skip + w.count && f < total; ++f) {
            std::vector<double> c(order);
            // Stream 0 holds the mel-cepstrum and stream 1 the log F0, which has a single
            // coefficient, hence index 0.
            for (size_t k = 0; k < order; ++k) c[k] = HTS_Engine_get_generated_parameter(&e, 0, f, k);
            out.mcep.push_back(c);
            out.lf0.push_back(HTS_Engine_get_generated_parameter(&e, 1, f, 0));
        }
        // Frees this call's states, parameters and samples but keeps the voice, so the next piece
        // starts from an empty engine.
        HTS_Engine_refresh(&e);
        return true;
    }
    HTS_Engine e;
    bool ok = false;
    bool pitchOn = true;  // the pieces' F0 from their longer stretches, as the wrapper makes it
    SentencePitch pitch;
};

// Sums over a set of frames.
struct Error {
    double mcd = 0;      // sum of frame MCDs
    size_t frames = 0;
    double f0sq = 0;     // sum of squared cents
    size_t voiced = 0;   // frames voiced in both
    size_t flips = 0;    // frames voiced in one only
    // Adds frame f of both sets, which must exist in each and have the same number of
    // coefficients. A frame unvoiced in both counts in frames but in neither voiced nor flips.
    void add(const Params& a, const Params& b, size_t f) {
        double d = 0;
        // Starts at 1 because coefficient 0 carries the frame's level rather than its spectral
        // shape.
        for (size_t k = 1; k < a.mcep[f].size(); ++k) d += (a.mcep[f][k] - b.mcep[f][k]) * (a.mcep[f][k] - b.mcep[f][k]);
        // The usual MCD formula: a squared distance of 0.01 gives 4.343 * sqrt(0.02), about 0.61
        // dB.
        mcd += 10.0 / std::log(10.0) * std::sqrt(2.0 * d);
        ++frames;
        const bool va = isVoiced(a.lf0[f]), vb = isVoiced(b.lf0[f]);
        if (va && vb) {
            // The F0 values are natural logs, so dividing by log 2 turns their difference into
            // octaves of 1200 cents each; a difference of 0.01 is about 17.3 cents.
            const double cents = 1200.0 / std::log(2.0) * (a.lf0[f] - b.lf0[f]);
            f0sq += cents * cents;
            ++voiced;
        } else if (va != vb) {
            ++flips;
        }
    }
    double meanMcd() const { return frames ? mcd / static_cast<double>(frames) : 0; }
    // Gives 0 when no frame was voiced in both, which looks like a perfect match; main therefore
    // checks voiced before storing a per-sentence or per-join value.
    double f0Rmse() const { return voiced ? std::sqrt(f0sq / static_cast<double>(voiced)) : 0; }
};

// Nearest-rank percentile, q from 0 to 1. The vector is taken by value, so sorting leaves the
// caller's order alone.
double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Adding 0.5 rounds to the nearest index: for ten values and q 0.9, 8.1 + 0.5 truncates to
    // index 8, the ninth smallest.
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

void distribution(const char* name, const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    std::printf("  %-28s mean %8.3f  p50 %8.3f  p90 %8.3f  p99 %8.3f  max %8.3f\n", name,
                v.empty() ? 0 : sum / static_cast<double>(v.size()), percentile(v, 0.5), percentile(v, 0.9),
                percentile(v, 0.99), percentile(v, 1.0));
}

// The wrapper's audio of each sentence, phrase-wise and whole, held against
// each other at the joins.
class Listener {
public:
    explicit Listener(const PhraseCutter::Rule& rule) {
        eng.init(ETTS_DEMO_DATA);
        eng.setCutter(PhraseCutter(rule));
        // The same cuts, every call seeing the whole sentence: the whole
        // sentence's parameters, rendered again by a vocoder started afresh at
        // each join, as the engine's sample stage starts it on every call.
        // How far two renderings of the same parameters lie apart.
        PhraseCutter::Rule all = rule;
        all.context = all.maxCallLines = all.firstContextShare = 1000000;
        again.init(ETTS_DEMO_DATA);
        again.setCutter(PhraseCutter(all));
        again.setRestartAtJoins(true);
        rate = eng.getSampleRate();
        fperiod = HTS_Engine_get_fperiod(&eng.getHtsEngine());
    }

    // One sentence; lf0 is the whole sentence's log F0 per frame, for the voicing.
    void listen(sentence_labels::Lines& l, const std::vector<double>& lf0, size_t sentence) {
        const join_support::Samples phrase = speak(eng, l, true);
        const std::vector<size_t> joins = eng.getJoins();
        const join_support::Samples whole = speak(eng, l, false);
        const join_support::Samples rendering = speak(again, l, true);
        if (phrase.size() != whole.size() || rendering.size() != whole.size() || joins.empty()) {
            ++skipped;
            return;
        }
        std::vector<PhraseCutter::Piece> pieces;
        eng.getCutter().cut(l.ptrs.data(), l.ptrs.size(), pieces);
        for (size_t k = 1; k < pieces.size() && k <= joins.size(); ++k) {
            inPause.push_back(pieces[k].begin.half);
            where.push_back(JoinAt{sentence, k, pieces[k].begin.label});
        }
        for (size_t j : joins) {
            steps.push_back(join_support::stepRatio(phrase, whole, j, rate));
            dips.push_back(join_support::levelDip(phrase, whole, j, rate));
            // The same measure inside the later piece, where no join is: its
            // rendering differs from the whole sentence's all through.
            if (j + rate / 4 < phrase.size() && nearestJoin(joins, j + rate / 5) >= rate / 10)
                awayDips.push_back(join_support::levelDip(phrase, whole, j + rate / 5, rate));
        }
        const join_support::BandFrames pb(phrase, rate), wb(whole, rate), rb(rendering, rate);
        const size_t len = pb.frameLength();
        for (size_t f = 0; f < pb.size(); ++f) {
            const size_t centre = f * len + len / 2;
            size_t which = 0;
            const size_t nearest = nearestJoin(joins, centre, &which);
            const size_t frame = std::min(centre / fperiod, lf0.size() - 1);
            const double level = 20.0 * std::log10(join_support::rms(whole, f * len, len) + 1.0);
            const int cls = (isVoiced(lf0[frame]) ? 1000 : 0) + static_cast<int>(std::floor(level / 6.0));
            const double d = pb.distance(wb, f);
            if (nearest <= rate / 20) {
                joinFrames.push_back(JoinFrame{firstJoin + which, cls, d, centre < joins[which]});
            } else if (nearest >= rate / 10) {
                away[cls].first += d;
                ++away[cls].second;
                awayDb += d;
                ++awayFrames;
                // Before the first join the second rendering is the whole
                // sentence's own.
                if (centre > joins.front()) {
                    const double r = rb.distance(wb, f);
                    renderings[cls].first += r;
                    ++renderings[cls].second;
                    renderingsDb += r;
                    ++renderingFrames;
                }
            }
        }
        firstJoin += joins.size();
    }

    // Per join: the mean over its frames of their distance over the mean
    // distance of the frames of their class in byClass.
    std::pair<std::vector<double>, std::vector<double>> ratios(const std::map<int, std::pair<double, size_t>>& byClass) const {
        std::vector<double> sum(steps.size(), 0.0), count(steps.size(), 0.0);
        for (const JoinFrame& f : joinFrames) {
            const auto a = byClass.find(f.cls);
            if (a == byClass.end() || a->second.second < 5) continue;
            sum[f.join] += f.distance / (a->second.first / static_cast<double>(a->second.second));
            ++count[f.join];
        }
        return {sum, count};
    }

    void report(size_t worst) const {
        const auto [sum, count] = ratios(away);
        std::vector<double> spectral, pauseSpectral, wordSpectral;
        for (size_t j = 0; j < sum.size(); ++j) {
            if (count[j] == 0) continue;
            spectral.push_back(sum[j] / count[j]);
            (j < inPause.size() && !inPause[j] ? wordSpectral : pauseSpectral).push_back(sum[j] / count[j]);
        }
        size_t over15 = 0, over20 = 0;
        for (double s : steps) over15 += s > 1.5, over20 += s > 2.0;
        std::printf("waveform at joins, phrase-wise against whole-sentence audio (%zu joins, %zu "
                    "sentences left out):\n",
                    steps.size(), skipped);
        distribution("step ratio", steps);
        std::printf("  step ratio over 1.5 at %zu joins, over 2.0 at %zu\n", over15, over20);
        distribution("level dip dB (30 ms)", dips);
        distribution("the same 200 ms after", awayDips);
        distribution("band distance / away", spectral);
        distribution("  of joins in a pause", pauseSpectral);
        distribution("  of joins at a word start", wordSpectral);
        // Against two renderings of the same parameters, the distance any
        // two vocoder runs have, as the frames away from joins had it when
        // every piece's vocoder started afresh.
        const auto [rSum, rCount] = ratios(renderings);
        std::vector<double> againstRenderings;
        std::vector<std::pair<double, size_t>> byDistance;  // per join with frames: that ratio, join
        for (size_t j = 0; j < rSum.size(); ++j) {
            if (rCount[j] == 0) continue;
            againstRenderings.push_back(rSum[j] / rCount[j]);
            byDistance.emplace_back(rSum[j] / rCount[j], j);
        }
        std::printf("  band distance dB of two renderings of the same parameters: mean %.3f over %zu frames\n",
                    renderingFrames ? renderingsDb / static_cast<double>(renderingFrames) : 0.0, renderingFrames);
        distribution("band distance / renderings", againstRenderings);
        // The same in dB, apart for the frames of the earlier and the later
        // piece: where a join's frames differ from the whole sentence's.
        std::vector<double> sideSum[2], sideCount[2];
        for (int side = 0; side < 2; ++side) sideSum[side].assign(steps.size(), 0.0), sideCount[side].assign(steps.size(), 0.0);
        for (const JoinFrame& f : joinFrames) {
            sideSum[f.before][f.join] += f.distance;
            ++sideCount[f.before][f.join];
        }
        std::vector<double> sideDb[2];
        for (int side = 0; side < 2; ++side)
            for (size_t j = 0; j < steps.size(); ++j)
                if (sideCount[side][j] > 0) sideDb[side].push_back(sideSum[side][j] / sideCount[side][j]);
        std::printf("  band distance dB away from joins: mean %.3f over %zu frames\n",
                    awayFrames ? awayDb / static_cast<double>(awayFrames) : 0.0, awayFrames);
        distribution("band dB, earlier piece", sideDb[1]);
        distribution("band dB, later piece", sideDb[0]);
        std::sort(byDistance.rbegin(), byDistance.rend());
        for (size_t i = 0; i < std::min(worst, byDistance.size()); ++i) {
            const size_t j = byDistance[i].second;
            if (j >= where.size()) break;
            std::printf("  band distance / renderings worst %zu: %.3f (/ away %.3f), sentence %zu, join %zu at line %zu "
                        "(%s), step ratio %.3f\n",
                        i + 1, byDistance[i].first, count[j] > 0 ? sum[j] / count[j] : 0.0, where[j].sentence,
                        where[j].piece, where[j].line, inPause[j] ? "pause" : "word start", steps[j]);
        }
    }

private:
    struct JoinFrame {
        size_t join;
        int cls;
        double distance;
        bool before;  // in the earlier piece
    };

    static size_t nearestJoin(const std::vector<size_t>& joins, size_t at, size_t* which = nullptr) {
        size_t nearest = SIZE_MAX;
        for (size_t k = 0; k < joins.size(); ++k) {
            const size_t d = at > joins[k] ? at - joins[k] : joins[k] - at;
            if (d < nearest) {
                nearest = d;
                if (which) *which = k;
            }
        }
        return nearest;
    }

    static join_support::Samples speak(HTSEng& eng, sentence_labels::Lines& l, bool phrases) {
        speech_support::CollectingDriver d;
        eng.setPhraseStreaming(phrases);
        eng.setCalback(&d, 4096);
        eng.synt(l.ptrs.data(), l.ptrs.size());
        eng.setCalback(nullptr, 0);
        return join_support::samples(d.bytes);
    }

    HTSEng eng;
    HTSEng again;  // the second rendering
    size_t rate = 0, fperiod = 1;
    size_t skipped = 0, firstJoin = 0;
    std::vector<double> steps, dips, awayDips;
    struct JoinAt {
        size_t sentence, piece, line;  // the later piece's index and first line
    };
    std::vector<JoinAt> where;  // per join
    std::vector<bool> inPause;  // per join: cut in the middle of a pause, else at a word start
    std::vector<JoinFrame> joinFrames;
    std::map<int, std::pair<double, size_t>> away;  // per class: sum of distances, frames
    double awayDb = 0;                               // the distances of all frames away from joins
    size_t awayFrames = 0;
    // The same for the two renderings of the whole sentence's parameters,
    // in the frames of the later pieces away from joins.
    std::map<int, std::pair<double, size_t>> renderings;
    double renderingsDb = 0;
    size_t renderingFrames = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string corpus = std::string(ETTS_SOURCE_DIR) + "/bench/corpus_et.txt";
    PhraseCutter::Rule rule;
    size_t worst = 5;
    bool ownPitch = false;
    size_t every = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--first-words" && hasValue) rule.firstWords = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--first-pause" && hasValue) rule.firstPauseWithin = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--max-pitch" && hasValue) rule.maxPitchLines = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--first-rest" && hasValue) rule.firstRest = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--min" && hasValue) rule.minLines = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--rest" && hasValue) rule.minRest = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--first-context" && hasValue) rule.firstContextShare = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--max-call" && hasValue) rule.maxCallLines = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--max" && hasValue) rule.maxLines = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--context" && hasValue) rule.context = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--pitch-context" && hasValue) rule.pitchContext = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--first-pitch-context" && hasValue) rule.firstPitchContext = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--own-pitch") ownPitch = true;
        else if (a == "--every" && hasValue) every = std::max(1ul, std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--worst" && hasValue) worst = std::strtoul(argv[++i], nullptr, 10);
        else if (a[0] != '-') corpus = a;
        else {
            std::fprintf(stderr, "usage: %s [corpus] [--first-words N] [--first-pause N] [--first-rest N] [--min N] [--rest N] [--max N] [--max-call N] [--context N] [--first-context PERCENT] [--pitch-context N] [--first-pitch-context N] [--max-pitch N] [--own-pitch] [--every K] [--worst N]\n",
                         argv[0]);
            return 2;
        }
    }
    std::ifstream in(corpus, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read the corpus\n");
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Nivo_tts::getAna().load(ETTS_DEMO_DATA);
    const std::vector<sentence_labels::Sentence> sentences = sentence_labels::of(text);
    Engine engine;
    if (!engine.ok) {
        std::fprintf(stderr, "no voice\n");
        return 1;
    }
    engine.pitchOn = !ownPitch;
    const PhraseCutter cutter(rule);
    std::vector<PhraseCutter::Piece> pieces;
    std::vector<double> sentMcd, sentF0, joinMcd, joinF0;
    Error all, joins, firstPieces, laterPieces;
    size_t cutSentences = 0, joinCount = 0, lengthMismatch = 0, failed = 0, wordCuts = 0;
    struct Bad {
        double mcd;
        size_t sentence;
    };
    std::vector<Bad> bad;
    Listener listener(rule);
    const size_t considered = (sentences.size() + every - 1) / every;
    for (size_t s = 0; s < sentences.size(); s += every) {
        Lines l(sentences[s]);
        const size_t n = l.ptrs.size();
        cutter.cut(l.ptrs.data(), n, pieces);
        if (pieces.size() < 2) continue;
        Params whole, joined;
        bool ok = engine.generate(l.ptrs.data(), PhraseCutter::Piece{0, n, {0, false}, {n, false}, 0, n}, false, whole);
        engine.pitch.forget();
        std::vector<size_t> joinAt;
        for (const PhraseCutter::Piece& p : pieces) {
            if (!joined.lf0.empty()) joinAt.push_back(joined.lf0.size());
            if (!p.begin.half && p.begin.label > 0) ++wordCuts;
            ok = ok && engine.generate(l.ptrs.data(), p, true, joined);
        }
        if (!ok) {
            ++failed;
            continue;
        }
        if (whole.lf0.size() != joined.lf0.size()) {
            ++lengthMismatch;
            continue;
        }
        ++cutSentences;
        listener.listen(l, whole.lf0, s);
        Error e;
        for (size_t f = 0; f < whole.lf0.size(); ++f) {
            e.add(whole, joined, f);
            all.add(whole, joined, f);
            (f < joinAt.front() ? firstPieces : laterPieces).add(whole, joined, f);
        }
        for (size_t j : joinAt) {
            Error je;
            for (size_t f = j > kJoinFrames ? j - kJoinFrames : 0; f < std::min(j + kJoinFrames, whole.lf0.size()); ++f) {
                je.add(whole, joined, f);
                joins.add(whole, joined, f);
            }
            joinMcd.push_back(je.meanMcd());
            if (je.voiced) joinF0.push_back(je.f0Rmse());
            ++joinCount;
        }
        sentMcd.push_back(e.meanMcd());
        if (e.voiced) sentF0.push_back(e.f0Rmse());
        bad.push_back(Bad{e.meanMcd(), s});
    }
    std::printf("rule: first cut after %zu words (at a pause within %zu lines, else at a word start; %zu lines left "
                "at the least), pieces %zu..%zu lines, %zu left at the least, %zu lines of context "
                "(after the first piece %zu%% of it at most), calls of %zu lines at most, F0 over %zu lines more on "
                "either side (%zu for the first piece, %zu lines in all at the most)%s\n",
                rule.firstWords, rule.firstPauseWithin, rule.firstRest, rule.minLines, rule.maxLines, rule.minRest, rule.context, rule.firstContextShare,
                rule.maxCallLines, rule.pitchContext, rule.firstPitchContext, rule.maxPitchLines, ownPitch ? ", not used" : "");
    std::printf("sentences %zu, cut %zu (joins %zu, %zu of them at a word start), failed %zu, frame count differs %zu\n",
                considered, cutSentences, joinCount, wordCuts, failed, lengthMismatch);
    std::printf("cut sentences, per sentence:\n");
    distribution("MCD dB", sentMcd);
    distribution("F0 RMSE cents (voiced)", sentF0);
    std::printf("joins (%zu frames either side), per join:\n", kJoinFrames);
    distribution("MCD dB", joinMcd);
    distribution("F0 RMSE cents (voiced)", joinF0);
    const double uncut = static_cast<double>(considered - cutSentences);
    std::printf("whole corpus, uncut sentences counted as 0: mean MCD %.3f dB, mean F0 RMSE %.2f cents\n",
                [&] {
                    double sum = 0;
                    for (double x : sentMcd) sum += x;
                    return sum / (static_cast<double>(sentMcd.size()) + uncut);
                }(),
                [&] {
                    double sum = 0;
                    for (double x : sentF0) sum += x;
                    return sum / (static_cast<double>(sentF0.size()) + uncut);
                }());
    std::printf("all frames of cut sentences: MCD %.3f dB, F0 RMSE %.2f cents, voicing differs in %zu of %zu frames\n",
                all.meanMcd(), all.f0Rmse(), all.flips, all.frames);
    std::printf("first pieces' frames: MCD %.3f dB, F0 RMSE %.2f cents; later pieces' frames: MCD %.3f dB, F0 RMSE "
                "%.2f cents\n",
                firstPieces.meanMcd(), firstPieces.f0Rmse(), laterPieces.meanMcd(), laterPieces.f0Rmse());
    std::printf("join frames: MCD %.3f dB, F0 RMSE %.2f cents, voicing differs in %zu of %zu frames\n", joins.meanMcd(),
                joins.f0Rmse(), joins.flips, joins.frames);
    listener.report(worst);
    std::sort(bad.begin(), bad.end(), [](const Bad& a, const Bad& b) { return a.mcd > b.mcd; });
    for (size_t i = 0; i < std::min(worst, bad.size()); ++i)
        std::printf("worst %zu: sentence %zu, %zu lines, MCD %.3f dB\n", i + 1, bad[i].sentence,
                    sentences[bad[i].sentence].size(), bad[i].mcd);
    return 0;
}
