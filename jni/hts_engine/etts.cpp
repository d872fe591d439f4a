// The C interface over the process-wide facade: it converts and checks the
// arguments, makes one call into the facade and maps the result.

#include "etts.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "CallbackSoundDriver.h"
#include "EttsGlobals.h"
#include "EttsLog.h"
#include "SsmlReader.h"

#ifndef ETTS_VERSION
#define ETTS_VERSION "0.0.0"
#endif

namespace {

// A chunk the caller may ask for at most: 1 << 20 samples are 21 s at 48 kHz.
const size_t MAX_CHUNK_SAMPLES = 1u << 20;
// Without a wish: about a tenth of a second at 48 kHz.
const size_t DEFAULT_CHUNK_SAMPLES = 4096;

void tell(char* message, size_t size, const char* text) {
    if (!message || size == 0) return;
    std::snprintf(message, size, "%s", text);
}

// Through the library's log, as every message of the library goes.
void complain(const char* text) {
    EttsLog::format("etts: %s", text);
}

// The request once its text is segments, for a text and a parsed document alike.
int speakSegments(const std::vector<SpeechSegment>& segments, size_t chunk_samples, etts_audio_fn audio,
                  etts_mark_fn mark, etts_event_fn event, void* user, unsigned long ticket,
                  const RequestSettings& settings) {
    CallbackSoundDriver driver(audio, mark, event, user, chunk_samples);
    switch (etts.speak(segments, driver, 2 * chunk_samples, ticket, settings)) {
        case Nivo_tts::Status::done:
            return ETTS_OK;
        case Nivo_tts::Status::busy:
            return ETTS_ERR_BUSY;
        default:
            return ETTS_ERR_NOVOICE;
    }
}

// Both entry points of a text: with or without an event function.
int speakText(const char* text, unsigned flags, size_t chunk_samples, etts_audio_fn audio, etts_mark_fn mark,
              etts_event_fn event, void* user) {
    // Taken first, so that an etts_stop at any time after the call began ends it.
    const unsigned long ticket = etts.stopTicket();
    // So are the settings: the request keeps them, whatever its callbacks set.
    const RequestSettings settings = etts.settings();
    if (!text || !audio || (flags & ~ETTS_SSML) != 0) return ETTS_ERR_ARG;
    if (etts.insideRequest()) return ETTS_ERR_BUSY;
    if (chunk_samples == 0) chunk_samples = DEFAULT_CHUNK_SAMPLES;
    if (chunk_samples > MAX_CHUNK_SAMPLES) chunk_samples = MAX_CHUNK_SAMPLES;
    try {
        const size_t n = std::strlen(text);
        std::vector<SpeechSegment> segments;
        if (flags & ETTS_SSML) {
            SsmlReader reader(settings.normalize);
            if (!reader.read(text, n, segments)) complain(reader.error().c_str());
        } else {
            segments.push_back(SsmlReader::plainText(text, n, settings.normalize));
        }
        return speakSegments(segments, chunk_samples, audio, mark, event, user, ticket, settings);
    } catch (...) {
        complain("out of memory; the request ended early");
        return ETTS_ERR_MEMORY;
    }
}

}  // namespace

// What etts_parse read: the segments a request speaks.
struct etts_document {
    std::vector<SpeechSegment> segments;
};

extern "C" {

int etts_open(const char* datadir, char* message, size_t message_size) {
    tell(message, message_size, "");
    if (!datadir || !*datadir) {
        tell(message, message_size, "no data directory given");
        return ETTS_ERR_ARG;
    }
    try {
        std::string reason;
        switch (etts.open(datadir, reason)) {
            case Nivo_tts::Status::done:
                return ETTS_OK;
            case Nivo_tts::Status::busy:
                tell(message, message_size, "etts_open called from inside a callback of a running request");
                return ETTS_ERR_BUSY;
            default:
                tell(message, message_size, reason.c_str());
                return ETTS_ERR_DATA;
        }
    } catch (...) {
        // Nothing may unwind into a C caller.
        tell(message, message_size, "out of memory while loading");
        return ETTS_ERR_MEMORY;
    }
}

int etts_speak(const char* text, unsigned flags, size_t chunk_samples, etts_audio_fn audio, etts_mark_fn mark,
               void* user) {
    return speakText(text, flags, chunk_samples, audio, mark, nullptr, user);
}

int etts_speak_request(const etts_request* request) {
    // The fields this library reads must all lie within what the caller sized.
    if (!request || request->size < offsetof(etts_request, user) + sizeof request->user) return ETTS_ERR_ARG;
    return speakText(request->text, request->flags, request->chunk_samples, request->audio, request->mark,
                     request->event, request->user);
}

void etts_stop(void) {
    etts.stop();
}

void etts_set_rate(int percent) {
    etts.setRate(percent);
}

void etts_set_pitch(int percent) {
    etts.setPitch(percent);
}

void etts_set_volume(int percent) {
    etts.setVolume(percent);
}

void etts_set_normalize(int on) {
    etts.setNormalize(on != 0);
}

static_assert(static_cast<int>(PunctuationReader::Level::none) == ETTS_PUNCT_NONE &&
                  static_cast<int>(PunctuationReader::Level::all) == ETTS_PUNCT_ALL,
              "the C levels are the reader's");

int etts_set_punctuation(int level) {
    if (level < ETTS_PUNCT_NONE || level > ETTS_PUNCT_ALL) return ETTS_ERR_ARG;
    etts.setPunctuation(PunctuationReader::marksOf(static_cast<PunctuationReader::Level>(level)));
    return ETTS_OK;
}

void etts_set_phrase_streaming(int on) {
    etts.setPhraseStreaming(on != 0);
}

int etts_sample_rate(void) {
    return static_cast<int>(etts.getSampleRate());
}

void etts_close(void) {
    try {
        if (!etts.close()) complain("etts_close called from inside a callback of a running request; ignored");
    } catch (...) {
        complain("etts_close failed");
    }
}

const char* etts_version(void) {
    return ETTS_VERSION;
}

// Parsed documents.

etts_document* etts_parse(const char* text, char* message, size_t message_size) {
    tell(message, message_size, "");
    if (!text) {
        tell(message, message_size, "no document given");
        return nullptr;
    }
    try {
        std::unique_ptr<etts_document> document(new etts_document);
        SsmlReader reader(etts.settings().normalize);
        if (!reader.read(text, std::strlen(text), document->segments)) {
            tell(message, message_size, reader.error().c_str());
            return nullptr;
        }
        return document.release();
    } catch (...) {
        tell(message, message_size, "out of memory while reading the document");
        return nullptr;
    }
}

int etts_speak_document(const etts_document* document, size_t chunk_samples, etts_audio_fn audio,
                        etts_mark_fn mark, void* user) {
    // Taken first, as etts_speak takes them.
    const unsigned long ticket = etts.stopTicket();
    const RequestSettings settings = etts.settings();
    if (!document || !audio) return ETTS_ERR_ARG;
    if (etts.insideRequest()) return ETTS_ERR_BUSY;
    if (chunk_samples == 0) chunk_samples = DEFAULT_CHUNK_SAMPLES;
    if (chunk_samples > MAX_CHUNK_SAMPLES) chunk_samples = MAX_CHUNK_SAMPLES;
    try {
        return speakSegments(document->segments, chunk_samples, audio, mark, nullptr, user, ticket, settings);
    } catch (...) {
        complain("out of memory; the request ended early");
        return ETTS_ERR_MEMORY;
    }
}

void etts_document_free(etts_document* document) {
    delete document;
}

}  // extern "C"
