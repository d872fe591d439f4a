#include "UtteranceCache.h"

#include <cstring>
#include <new>

#include "HTSaudio.h"
#include "WordClock.h"

namespace {

// Bytes an entry costs besides its key and samples: the list node, the
// index slot and the heap's block headers, roughly.
const size_t kEntryOverhead = 160;

template <typename T>
void append(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

bool UtteranceCache::isShort(const std::string& text) {
    if (text.empty() || text.size() > MAX_TEXT) return false;
    if (text.size() == 1) return true;
    // A sentence with a comma or an end mark is speech, not a letter or a key
    // name: it comes once, and its first audio is the phrase streaming's.
    if (text.find_first_of(",;:.!?") != std::string::npos) return false;
    size_t words = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) ++words;
    return words <= MAX_WORDS;
}

std::string UtteranceCache::key(const std::string& text, const HTS_Engine& engine, bool phrases) {
    if (!isShort(text)) return std::string();
    // The text first, ended by a byte no Latin-9 text of the request holds,
    // then the conditions as raw bytes: equal keys, equal samples.
    std::string key = text;
    key += '\0';
    const HTS_Condition& c = engine.condition;
    append(key, c.sampling_frequency);
    append(key, c.fperiod);
    append(key, c.volume);
    append(key, c.speed);
    append(key, c.additional_half_tone);
    append(key, c.alpha);
    append(key, c.beta);
    append(key, c.stage);
    append(key, c.use_log_gain);
    append(key, c.phoneme_alignment_flag);
    for (size_t i = 0; i < engine.ms.num_streams; ++i) {
        if (c.msd_threshold) append(key, c.msd_threshold[i]);
        if (c.gv_weight) append(key, c.gv_weight[i]);
    }
    // Piece by piece, the vocoder restarts at every piece: other samples.
    append(key, phrases);
    return key;
}

void UtteranceCache::addSpans(std::string& key, const std::string& text, const SpanMap& spans) {
    // After a byte no condition ends with: the text again, and its bytes' spans.
    key += '\1';
    key += text;
    for (size_t i = 0; i < text.size(); ++i) {
        const Span s = spans.span(i, i + 1);
        append(key, s.begin);
        append(key, s.end);
    }
}

size_t UtteranceCache::Entry::bytes() const {
    return key.size() + samples.size() * sizeof(short) + ends.size() * sizeof(size_t) +
           events.size() * sizeof(TextEvent) + kEntryOverhead;
}

bool UtteranceCache::play(const std::string& key, HTS_Audio* audio) {
    return play(key, audio, nullptr);
}

bool UtteranceCache::play(const std::string& key, HTS_Audio* audio, WordClock* words) {
    if (key.empty()) return false;
    auto found = index.find(key);
    if (found == index.end()) return false;
    // Heard again: the last to go.
    entries.splice(entries.begin(), entries, found->second);
    const Entry& e = *found->second;
    ++played;
    // The module hands each event on just before the chunk with its sample.
    if (words)
        for (const TextEvent& ev : e.events) words->queue(ev);
    size_t from = 0;
    for (size_t end : e.ends) {
        // The module chunks, stops on a stop or a refused chunk, and drops
        // what comes after; asked per chunk here only to end the loop.
        for (size_t i = from; i < end; ++i) {
            HTS_Audio_write(audio, e.samples[i]);
            if (audio->buff_size == 0 && EttsAudio_request_over(audio)) return true;
        }
        // The sentence's last, short chunk, as the engine flushes it.
        HTS_Audio_flush(audio);
        from = end;
    }
    EttsAudio_end_words(audio);
    return true;
}

UtteranceCache::Recording::Recording(UtteranceCache& cache, SoundDriver& driver) : cache(cache), driver(driver) {
    const size_t buffer = MAX_SAMPLES * sizeof(short);
    if (cache.recorded.empty()) {
        try {
            cache.recorded.resize(buffer);
        } catch (const std::bad_alloc&) {
            // Nothing is kept; the request is spoken all the same.
        }
    }
    overflow = cache.recorded.empty();
}

int UtteranceCache::Recording::write(char* buff, size_t offset, size_t buff_size) {
    // Copied before the driver sees it: the driver may use the bytes as room.
    if (!overflow && buff_size <= cache.recorded.size() - bytes) {
        std::memcpy(cache.recorded.data() + bytes, buff, buff_size);
        bytes += buff_size;
    } else {
        overflow = true;
    }
    return driver.write(buff, offset, buff_size);
}

void UtteranceCache::Recording::mark(const char* name, size_t sample) {
    driver.mark(name, sample);
}

bool UtteranceCache::Recording::wantsEvents() const {
    return driver.wantsEvents();
}

void UtteranceCache::Recording::event(const TextEvent& e) {
    if (eventCount < MAX_EVENTS)
        events[eventCount++] = e;
    else
        overflow = true;
    driver.event(e);
}

void UtteranceCache::Recording::doCloseFile() {
    if (sentences == MAX_SENTENCES) {
        overflow = true;
        return;
    }
    ends[sentences++] = bytes / sizeof(short);
}

void UtteranceCache::keep(const std::string& key, const Recording& recording) {
    if (key.empty() || !recording.complete() || recording.bytes % sizeof(short) != 0) return;
    // The audio after the last sentence end would be heard at no sentence
    // end; not seen in a request, but then the entry would be wrong.
    const size_t n = recording.bytes / sizeof(short);
    if (recording.sentences > 0 && recording.ends[recording.sentences - 1] != n) return;
    if (recording.sentences == 0 && n > 0) return;
    if (index.count(key) > 0) return;
    try {
        Entry e;
        e.key = key;
        e.samples.resize(n);
        const unsigned char* b = reinterpret_cast<const unsigned char*>(recorded.data());
        // Little-endian bytes, as the module packed them.
        for (size_t i = 0; i < n; ++i)
            e.samples[i] = static_cast<short>(static_cast<unsigned short>(b[2 * i] | (b[2 * i + 1] << 8)));
        e.ends.assign(recording.ends, recording.ends + recording.sentences);
        e.events.assign(recording.events, recording.events + recording.eventCount);
        const size_t cost = e.bytes();
        if (recorded.size() + cost > LIMIT) return;
        evict(cost);
        entries.push_front(std::move(e));
        try {
            index.emplace(entries.front().key, entries.begin());
        } catch (const std::bad_alloc&) {
            entries.pop_front();  // an entry the index cannot find could never go
            return;
        }
        held += cost;
    } catch (const std::bad_alloc&) {
        // Not kept: the next request synthesizes again.
    }
}

void UtteranceCache::evict(size_t extra) {
    while (!entries.empty() && held + recorded.size() + extra > LIMIT) {
        const Entry& last = entries.back();
        held -= last.bytes();
        index.erase(last.key);
        entries.pop_back();
    }
}

void UtteranceCache::clear() {
    index.clear();
    entries.clear();
    held = 0;
}

void UtteranceCache::release() {
    clear();
    std::vector<char>().swap(recorded);
}
