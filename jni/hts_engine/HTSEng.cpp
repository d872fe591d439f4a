#include "HTSEng.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EngineMemory.h"
#include "EttsLog.h"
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
    EttsAudio_release_interface(&engine.audio);
}

int HTSEng::init(const std::string& rootdir) {
    const std::string path = rootdir + "/vork.htsvoice";
    std::vector<char> voice(path.begin(), path.end());
    voice.push_back('\0');
    char* voices[] = {voice.data()};
    sampleRate = 0;
    const bool fits = HTSVoiceCheck::fits(path);  // a damaged voice never reaches the engine; says why
    // The engine's loader would crash on an allocation it cannot have.
    struct stat st;
    const bool room = !fits || (stat(path.c_str(), &st) == 0 &&
                                EngineMemory::available(EngineMemory::forVoice(static_cast<size_t>(st.st_size))));
    if (!room) EttsLog::line("Error: not enough memory to load the HTS voice.");
    const bool loaded = fits && room && HTS_Engine_load(&engine, voices, 1) == TRUE;
    rate = 100;
    pitch = 100;
    volume = 100;
    if (!loaded) {
        if (fits && room) EttsLog::line("Error: HTS voices cannot be loaded.");
        unload();
        return 0;
    }
    voiceLoaded = true;
    noVoiceReported = false;
    sampleRate = HTS_Engine_get_sampling_frequency(&engine);
    return 1;
}

void HTSEng::unload() {
    sampleRate = 0;
    voiceLoaded = false;
    noVoiceReported = false;
    HTS_Engine_clear(&engine);
}

int HTSEng::setCalback(SoundDriver* callback, size_t max_buff) {
    return setCalback(callback, max_buff, stopTicket());
}

int HTSEng::setCalback(SoundDriver* callback, size_t max_buff, unsigned long ticket) {
    return setCalback(callback, max_buff, ticket, settings());
}

RequestSettings HTSEng::settings() const {
    RequestSettings s;
    s.rate = rate.load();
    s.pitch = pitch.load();
    s.volume = volume.load();
    s.phraseStreaming = phraseStreaming.load();
    return s;
}

int HTSEng::setCalback(SoundDriver* callback, size_t max_buff, unsigned long ticket, const RequestSettings& settings) {
    bound = settings;
    EttsAudio_bind(&engine.audio, callback, &engine.condition.stop, &stopCount, ticket);
    wordClock.start(callback && callback->wantsEvents());
    EttsAudio_bind_words(&engine.audio, wordClock.isOn() ? &wordClock : nullptr);
    // Unbound, the request just ended still tells what it skipped.
    if (callback) {
        memorySkips = 0;
        partsMade = 0;
    }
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
    // From the binding's settings, never the live ones: a setting changed
    // during the request must not reach its later segments.
    const int r = std::clamp(static_cast<int>(std::lround(bound.rate * (ratePercent / 100.0))), 25, 400);
    const int p = std::clamp(static_cast<int>(std::lround(bound.pitch * (pitchPercent / 100.0))), 25, 400);
    const int v = std::clamp(static_cast<int>(std::lround(bound.volume * (volumePercent / 100.0))), 0, 200);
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
    EttsAudio_bind_marks(&engine.audio, names, n);
}

void HTSEng::markRest() {
    EttsAudio_mark_rest(&engine.audio);
}

bool HTSEng::requestOver() {
    return EttsAudio_request_over(&engine.audio);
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

void HTSEng::queueMarks(const PhraseCutter::Piece& piece, const PhraseCutter::Window& w,
                        const std::vector<size_t>& markLines) {
    const size_t nstate = HTS_Engine_get_nstate(&engine);
    const size_t fperiod = HTS_Engine_get_fperiod(&engine);
    // A line's first frame in this call: the frames of every state of the
    // call's lines before it.
    size_t line = piece.from;
    size_t frames = 0;
    for (; nextMark < markLines.size(); ++nextMark) {
        const size_t at = markLines[nextMark];
        if (at < piece.from || at >= piece.to) {
            if (at >= piece.to) break;
            EttsAudio_queue_mark(&engine.audio, 0);
            continue;
        }
        for (; line < at; ++line)
            for (size_t s = 0; s < nstate; ++s)
                frames += HTS_Engine_get_state_duration(&engine, (line - piece.from) * nstate + s);
        if (frames >= w.skip + w.count) break;  // the next piece's
        EttsAudio_queue_mark(&engine.audio, (frames > w.skip ? frames - w.skip : 0) * fperiod);
    }
}

int HTSEng::synt(char** lab, size_t num_lines, const std::vector<size_t>& markLines) {
    if (!voiceLoaded) {
        // The engine would only fail on an empty model set; say it once, not per sentence.
        if (!noVoiceReported) EttsLog::line("Error: no HTS voice loaded.");
        noVoiceReported = true;
        return 1;
    }
    // The engine reads every line; a missing array or line would crash it.
    bool linesOk = lab != nullptr && num_lines > 0;
    for (size_t i = 0; linesOk && i < num_lines; ++i) linesOk = lab[i] != nullptr;
    if (!linesOk) {
        EttsLog::line("Error: waveform cannot be synthesized.");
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
    nextMark = 0;
    joins.clear();
    if (!bound.phraseStreaming) {
        EttsAudio_set_hold(&engine.audio, false);
        result =
            speakPiece(PhraseCutter::Piece{0, num_lines, {0, false}, {num_lines, false}, 0, num_lines}, true, markLines);
        // Marks after the last line's sound, and those the audio did not reach.
        EttsAudio_end_marks(&engine.audio);
        EttsAudio_end_words(&engine.audio);
        return result;
    }
    cutter.cut(labelPtrs.data(), num_lines, pieces);
    nextMark = 0;
    piecePitch.forget();
    heard = 0;
    // The pieces' samples go on from one to the next through one vocoder; a
    // partly filled chunk waits for the next piece.
    vocoder.restart();
    EttsAudio_set_hold(&engine.audio, true);
    for (const PhraseCutter::Piece& p : pieces) {
        if (requestOver()) break;
        // Without it, the piece keeps the F0 of its own call.
        if (p.pitchFrom < p.from || p.pitchTo > p.to) piecePitch.make(engine, labelPtrs.data(), p.pitchFrom, p.pitchTo);
        if (requestOver()) break;
        if (&p != &pieces.front()) joins.push_back(heard);
        if (restartAtJoins) vocoder.restart();
        if (speakPiece(p, false, markLines) != 0) result = 1;
    }
    vocoder.restart();
    // The sentence's last chunk, held back at the end of each piece.
    EttsAudio_set_hold(&engine.audio, false);
    HTS_Audio_flush(&engine.audio);
    EttsAudio_end_marks(&engine.audio);
    EttsAudio_end_words(&engine.audio);
    return result;
}

int HTSEng::speakPiece(const PhraseCutter::Piece& piece, bool whole, const std::vector<size_t>& markLines) {
    const bool windowed = !whole;
    int result = 0;
    // The same three stages HTS_Engine_synthesize_from_strings runs, so the
    // samples are the same; between them a stop is seen at once.  The engine
    // does not look at its allocations: before a stage, its memory is asked
    // for, or the engine would crash.
    char** lines = labelPtrs.data() + piece.from;
    const size_t n = piece.to - piece.from;
    if (!EngineMemory::available(EngineMemory::forStates(engine, lines, n))) return skipForMemory();
    bool ok = HTS_Engine_generate_state_sequence_from_strings(&engine, lines, n) == TRUE;
    if (ok && !EngineMemory::available(EngineMemory::forParameters(engine))) {
        HTS_Engine_refresh(&engine);
        return skipForMemory();
    }
    if (ok) ++partsMade;
    if (ok && !requestOver()) ok = HTS_Engine_generate_parameter_sequence(&engine) == TRUE;
    if (ok && windowed && (piece.pitchFrom < piece.from || piece.pitchTo > piece.to))
        piecePitch.apply(engine, piece.from);
    if (ok && !requestOver()) {
        PhraseCutter::Window w{0, SIZE_MAX};  // all of the call heard
        if (windowed) w = PhraseCutter::window(engine, piece);
        queueMarks(piece, w, markLines);
        wordClock.piece(engine, labelPtrs.data(), piece.from, piece.to, w.skip, w.count,
                        EttsAudio_written(&engine.audio));
        if (windowed) {
            heard += w.count * HTS_Engine_get_fperiod(&engine);
            ok = vocoder.speak(engine, w.skip, w.count);
        } else {
            ok = HTS_Engine_generate_sample_sequence(&engine) == TRUE;
        }
    }
    if (!ok) {
        EttsLog::line("Error: waveform cannot be synthesized.");
        result = 1;
    }
    HTS_Engine_refresh(&engine);
    return result;
}

int HTSEng::skipForMemory() {
    // Once a request: a long text under a tight limit skips piece after piece.
    if (memorySkips++ == 0) EttsLog::line("Error: not enough memory to synthesize, parts of the text are skipped.");
    // The next piece does not join this one's neighbour.
    vocoder.restart();
    return 0;
}
