#include "HTSEng.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "SoundDriver.h"
#include "HTSVoiceCheck.h"
#include "HTSaudio.h"

HTSEng::HTSEng() {
    // Zeroed first, so the audio module sees no interface record yet and
    // makes one, instead of taking garbage for an existing one.
    std::memset(&engine, 0, sizeof engine);
    HTS_Engine_initialize(&engine);
}

HTSEng::~HTSEng() {
    HTS_Engine_clear(&engine);
    // HTS_Engine_clear initialises the engine again, which leaves an
    // interface record behind that nobody else will free.
    HTS_Audio_release_interface(&engine.audio);
    FILE* streams[] = {durfp, mgcfp, lf0fp, lpffp, wavfp, rawfp, tracefp};
    for (FILE* f : streams)
        if (f) std::fclose(f);
}

int HTSEng::init(const std::string& rootdir) {
    const std::string path = rootdir + "/vork.htsvoice";
    std::vector<char> voice(path.begin(), path.end());
    voice.push_back('\0');
    char* voices[] = {voice.data()};
    sampleRate = 0;
    const bool fits = HTSVoiceCheck::fits(path);  // a damaged voice never reaches the engine; says why
    voiceLoaded = fits && HTS_Engine_load(&engine, voices, 1) == TRUE;
    noVoiceReported = false;
    rate = 100;
    pitch = 100;
    volume = 100;
    if (!voiceLoaded) {
        if (fits) std::fputs("Error: HTS voices cannot be loaded.\n", stderr);
        HTS_Engine_clear(&engine);
    } else {
        sampleRate = HTS_Engine_get_sampling_frequency(&engine);
    }
    return voiceLoaded ? 1 : 0;
}

int HTSEng::setCalback(SoundDriver* callback, size_t max_buff) {
    return setCalback(callback, max_buff, stopTicket());
}

int HTSEng::setCalback(SoundDriver* callback, size_t max_buff, unsigned long ticket) {
    HTS_AudioInterface* ai = static_cast<HTS_AudioInterface*>(engine.audio.audio_interface);
    if (ai) {
        ai->soundDriver = callback;
        ai->stop = &engine.condition.stop;
        ai->stopCount = &stopCount;
        ai->stopTicket = ticket;
        ai->over = false;
        ai->delivered = 0;
        ai->written = 0;
        ai->markAt.clear();
        ai->markNext = 0;
    }
    HTS_Audio_bind_marks(&engine.audio, nullptr, 0);
    // A request that ended set the flag, and a skipped sentence leaves it set.
    HTS_Engine_set_stop_flag(&engine, FALSE);
    // Two bytes per sample, so only even sizes; a size beyond any Java
    // array is a negative jint that went through size_t; no driver, no audio.
    if (!callback || max_buff > static_cast<size_t>(INT_MAX)) max_buff = 0;
    max_buff &= ~static_cast<size_t>(1);
    HTS_Engine_set_audio_buff_size(&engine, max_buff);
    scaleProsody(100, 100, 100);
    return 1;
}

void HTSEng::scaleProsody(int ratePercent, int pitchPercent, int volumePercent) {
    const int r = std::clamp(static_cast<int>(std::lround(rate.load() * (ratePercent / 100.0))), 25, 400);
    const int p = std::clamp(static_cast<int>(std::lround(pitch.load() * (pitchPercent / 100.0))), 25, 400);
    const int v = std::clamp(static_cast<int>(std::lround(volume.load() * (volumePercent / 100.0))), 0, 200);
    // The engine's speed scales every state duration; its additional half
    // tones shift log F0, so 12 * log2(p / 100) of them multiply F0 by p / 100.
    HTS_Engine_set_speed(&engine, r / 100.0);
    HTS_Engine_add_half_tone(&engine, 12.0 * std::log2(p / 100.0));
    // The engine multiplies every sample by 10^(dB / 20); -1000 dB makes
    // each of them 0 after rounding, where log10(0) would be -inf.
    HTS_Engine_set_volume(&engine, v == 0 ? -1000.0 : 20.0 * std::log10(v / 100.0));
}

void HTSEng::silence(size_t n) {
    for (size_t i = 0; i < n && !requestOver(); ++i) HTS_Audio_write(&engine.audio, 0);
    HTS_Audio_flush(&engine.audio);
}

void HTSEng::setMarks(const std::string* names, size_t n) {
    HTS_Audio_bind_marks(&engine.audio, names, n);
}

void HTSEng::markRest() {
    HTS_Audio_mark_rest(&engine.audio);
}

void HTSEng::unload() {
    HTS_Engine_clear(&engine);
    voiceLoaded = false;
    noVoiceReported = false;
    sampleRate = 0;
}

bool HTSEng::requestOver() {
    return HTS_Audio_request_over(&engine.audio);
}

void HTSEng::setProsody(int r, int p) {
    setRate(r);
    setPitch(p);
}

void HTSEng::setRate(int percent) {
    rate = std::clamp(percent, 25, 400);
}

void HTSEng::setPitch(int percent) {
    pitch = std::clamp(percent, 25, 400);
}

void HTSEng::setVolume(int percent) {
    volume = std::clamp(percent, 0, 200);
}

int HTSEng::synt(char** lab, size_t num_lines) {
    return synt(lab, num_lines, std::vector<size_t>());
}

bool HTSEng::synthesizeMarked(const std::vector<size_t>& markLines) {
    const size_t n = labelPtrs.size();
    if (HTS_Engine_generate_state_sequence_from_strings(&engine, labelPtrs.data(), n) != TRUE) return false;
    const size_t nstate = HTS_Engine_get_nstate(&engine);
    const size_t fperiod = HTS_Engine_get_fperiod(&engine);
    // A line's first sample: the frames of every state of the lines before
    // it, fperiod samples each.
    size_t line = 0;
    size_t frames = 0;
    for (size_t at : markLines) {
        for (; line < at && line < n; ++line)
            for (size_t s = 0; s < nstate; ++s) frames += HTS_Engine_get_state_duration(&engine, line * nstate + s);
        HTS_Audio_queue_mark(&engine.audio, frames * fperiod);
    }
    const bool ok = HTS_Engine_generate_parameter_sequence(&engine) == TRUE &&
                    HTS_Engine_generate_sample_sequence(&engine) == TRUE;
    HTS_Audio_end_marks(&engine.audio);
    return ok;
}

int HTSEng::synt(char** lab, size_t num_lines, const std::vector<size_t>& markLines) {
    if (!voiceLoaded) {
        // The engine would only fail on an empty model set; say it once, not per sentence.
        if (!noVoiceReported) std::fputs("Error: no HTS voice loaded.\n", stderr);
        noVoiceReported = true;
        return 1;
    }
    // The engine reads every line; a missing array or line would crash it.
    bool linesOk = lab != nullptr && num_lines > 0;
    for (size_t i = 0; linesOk && i < num_lines; ++i) linesOk = lab[i] != nullptr;
    if (!linesOk) {
        std::fputs("Error: waveform cannot be synthesized.\n", stderr);
        return 1;
    }
    // A stopped request's later sentences cost nothing.
    if (requestOver()) return 0;
    // The engine keeps every byte of a string as the label's name; with the
    // line feed in it, the questions anchored at the label's end (such as
    // "*-2", the phrases in the utterance) would never match, and the engine
    // would pick other models than it does for the same label file.
    labels.resize(num_lines);
    labelPtrs.resize(num_lines);
    for (size_t i = 0; i < num_lines; ++i) {
        size_t len = std::strlen(lab[i]);
        while (len > 0 && (lab[i][len - 1] == '\n' || lab[i][len - 1] == '\r')) --len;
        labels[i].assign(lab[i], len);
        labelPtrs[i] = &labels[i][0];
    }
    int result = 0;
    const bool ok = markLines.empty() ? HTS_Engine_synthesize_from_strings(&engine, labelPtrs.data(), num_lines) == TRUE
                                      : synthesizeMarked(markLines);
    if (!ok) {
        std::fputs("Error: waveform cannot be synthesized.\n", stderr);
        result = 1;
    }
    if (tracefp) HTS_Engine_save_information(&engine, tracefp);
    if (durfp) HTS_Engine_save_label(&engine, durfp);
    if (rawfp) HTS_Engine_save_generated_speech(&engine, rawfp);
    if (wavfp) HTS_Engine_save_riff(&engine, wavfp);
    if (mgcfp) HTS_Engine_save_generated_parameter(&engine, 0, mgcfp);
    if (lf0fp) HTS_Engine_save_generated_parameter(&engine, 1, lf0fp);
    if (lpffp) HTS_Engine_save_generated_parameter(&engine, 2, lpffp);
    HTS_Engine_refresh(&engine);
    return result;
}
