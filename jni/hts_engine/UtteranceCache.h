#ifndef UTTERANCECACHE_H
#define UTTERANCECACHE_H

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "HTS_engine.h"
#include "Printer.h"
#include "SoundDriver.h"
#include "SpanMap.h"

class WordClock;

// The audio of short utterances heard before: a letter, a key name, a short
// word, which a screen reader asks for again and again while its user moves
// or types.  An entry is keyed by the text as the scanner reads it (after
// normalization) and by every engine condition that shapes the samples, so
// a hit is the audio a fresh synthesis would make.  The least recently
// heard entries go first once the entries and the recording buffer would
// pass the limit.  Used inside the facade's request lock only; the facade
// empties it whenever a voice is loaded or unloaded.
class UtteranceCache {
public:
    /* LIMIT: the bytes the cache may hold, entries and recording buffer together */
    static constexpr size_t LIMIT = 4u << 20;
    /* MAX_TEXT: the longest text, in bytes after normalization, whose audio is kept */
    static constexpr size_t MAX_TEXT = 16;
    /* MAX_WORDS: the most words (runs of bytes other than space) of a text whose audio is kept */
    static constexpr size_t MAX_WORDS = 2;
    /* MAX_SAMPLES: the longest audio kept, in samples (about 3 s at 48 kHz) */
    static constexpr size_t MAX_SAMPLES = 1u << 17;
    /* MAX_SENTENCES: the most sentence ends an entry keeps */
    static constexpr size_t MAX_SENTENCES = 4;
    /* MAX_EVENTS: the most word and sentence events an entry keeps */
    static constexpr size_t MAX_EVENTS = 16;

    UtteranceCache() = default;

    /* isShort: whether text (Latin-9, as the scanner will read it) is a short utterance whose audio is kept: one
     * character, or at most MAX_TEXT bytes in at most MAX_WORDS words without a phrase's or sentence's mark */
    static bool isShort(const std::string& text);
    /* key: the key of text (as the scanner will read it) spoken by engine as its conditions stand now, piece by piece
     * when phrases; empty when the text is not short */
    static std::string key(const std::string& text, const HTS_Engine& engine, bool phrases);
    /* addSpans: makes key (not empty) one of a request with word events whose text (as given, Latin-9) maps to the
     * caller's text by spans (empty: itself): the events' spans depend on both */
    static void addSpans(std::string& key, const std::string& text, const SpanMap& spans);

    /* play: pushes the audio kept under key through audio (the engine's audio module, bound to the request) as the
     * engine would: the same samples, chunked by the module, a short chunk at each sentence end, stopped as the
     * request is; true when key was found (also when the request ended during it), false (nothing done) otherwise */
    bool play(const std::string& key, HTS_Audio* audio);
    /* play: the same, with the kept word events queued in words (null: none) before the samples */
    bool play(const std::string& key, HTS_Audio* audio, WordClock* words);

    // A request's audio on its way to the driver: a sound driver that passes
    // every chunk on and keeps a copy in the cache's recording buffer, and a
    // printer that notes where each sentence ended.  Added after the label
    // printer, its close step comes after the sentence's last chunk.
    class Recording : public SoundDriver, public Printer {
    public:
        /* Recording: records into cache's buffer (allocated once, at the first recording) what goes on to driver
         * (neither owned; both must outlive the recording) */
        Recording(UtteranceCache& cache, SoundDriver& driver);
        /* write: copies the chunk when it fits, then hands it to the driver; the driver's answer */
        int write(char* buff, size_t offset, size_t buff_size) override;
        /* mark: passed on to the driver */
        void mark(const char* name, size_t sample) override;
        /* wantsEvents: the driver's answer */
        bool wantsEvents() const override;
        /* event: kept when it fits, then passed on to the driver */
        void event(const TextEvent& e) override;
        /* doCloseFile: a sentence ended after the samples recorded so far */
        void doCloseFile() override;
        /* complete: every chunk and sentence end fit in the buffer */
        bool complete() const { return !overflow; }

    private:
        friend class UtteranceCache;
        UtteranceCache& cache;
        SoundDriver& driver;
        size_t bytes = 0;  // recorded into cache.recorded
        size_t ends[MAX_SENTENCES] = {};
        size_t sentences = 0;
        TextEvent events[MAX_EVENTS] = {};
        size_t eventCount = 0;
        bool overflow = false;
    };

    /* keep: stores a complete recording under key (not empty), evicting the least recently heard entries to stay
     * within the limit; an incomplete one, or one the limit cannot hold, is dropped */
    void keep(const std::string& key, const Recording& recording);
    /* clear: forgets every entry; the recording buffer stays for the next recording */
    void clear();
    /* release: forgets every entry and frees the recording buffer */
    void release();
    /* size: the bytes held now, entries and recording buffer */
    size_t size() const { return held + recorded.size(); }
    /* count: the entries held */
    size_t count() const { return entries.size(); }
    /* hits: the requests played from the cache so far */
    size_t hits() const { return played; }

private:
    UtteranceCache(const UtteranceCache&) = delete;
    UtteranceCache& operator=(const UtteranceCache&) = delete;

    struct Entry {
        std::string key;
        std::vector<short> samples;
        std::vector<size_t> ends;  // the sample after each sentence's last, ascending
        std::vector<TextEvent> events;  // the word and sentence events, in order
        size_t bytes() const;
    };
    /* evict: drops least recently heard entries until held + extra fits the limit */
    void evict(size_t extra);

    std::list<Entry> entries;                                                // most recently heard first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index;  // views of the entries' keys
    std::vector<char> recorded;  // a recording's bytes, MAX_SAMPLES samples once allocated
    size_t held = 0;             // bytes of the entries
    size_t played = 0;           // hits so far
};

#endif
