/* etts.h: the C interface of libetts.so, the Estonian text-to-speech engine.

   The library holds one engine per process: one voice and its two
   dictionaries, shared with the Java entry points of the Android service.
   etts_open, etts_speak and etts_close take the same lock as those entry
   points, and etts_stop ends the same running request as the service's
   stop.  One request runs at a time; a second etts_speak from another
   thread waits for the first to end.  The settings may be changed from any
   thread.  Callbacks run on the thread that called
   etts_speak; from inside one, etts_open and etts_speak return
   ETTS_ERR_BUSY and etts_close does nothing, while the settings may be
   changed (they apply from the next request: etts_speak takes every
   setting once when it is called and keeps it to the request's end).
   etts_stop ends the running request and every one waiting for it. */

#ifndef ETTS_H
#define ETTS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ETTS_API: what the library exports */
#define ETTS_API __attribute__((visibility("default")))

#define ETTS_OK 0            /* success */
#define ETTS_ERR_DATA 1      /* the voice or a dictionary could not be loaded */
#define ETTS_ERR_BUSY 2      /* called from inside a callback of a running request */
#define ETTS_ERR_ARG 3       /* a null or invalid argument */
#define ETTS_ERR_NOVOICE 4   /* no voice loaded */
#define ETTS_ERR_MEMORY 5    /* out of memory; nothing or not everything was spoken */

#define ETTS_SSML 1u         /* etts_speak flag: the text is an SSML document (<speak> root) */

/* etts_audio_fn: count signed 16-bit mono samples at etts_sample_rate(); return 0 to go on, non-zero to stop the request */
typedef int (*etts_audio_fn)(void *user, const short *samples, size_t count);

/* etts_mark_fn: the audio reached the SSML mark name: sample = samples delivered before it in this request */
typedef void (*etts_mark_fn)(void *user, const char *name, size_t sample);

/* etts_event_fn: a word (ETTS_EVENT_WORD) or sentence (ETTS_EVENT_SENTENCE) is about to be heard: it was read from */
/* the bytes [start, end) of the request's UTF-8 text (of the whole document with ETTS_SSML) and its first sound is */
/* the sample-th sample of the request; called before the audio callback that delivers that sample, in order; words */
/* read from one written item ("12.", "jne", an emoji) share its span and are one event; a sentence's event comes */
/* just before its first word's, at the same sample; none after a stop */
typedef void (*etts_event_fn)(void *user, int kind, size_t start, size_t end, size_t sample);

#define ETTS_EVENT_WORD 1     /* etts_event_fn kind: a word */
#define ETTS_EVENT_SENTENCE 2 /* etts_event_fn kind: a sentence */

/* etts_request: one request for etts_speak_request; set size to sizeof(etts_request) and zero what you leave unset: */
/* a later library reads the fields it knows up to size, so a caller built against this header keeps working */
typedef struct etts_request {
    size_t size;           /* sizeof(etts_request), as the caller was built */
    const char *text;      /* UTF-8 text, or an SSML document with ETTS_SSML */
    unsigned flags;        /* ETTS_SSML or 0 */
    size_t chunk_samples;  /* at most this many samples per audio call (0: a default) */
    etts_audio_fn audio;   /* the audio (not null) */
    etts_mark_fn mark;     /* SSML marks (may be null) */
    etts_event_fn event;   /* word and sentence events (may be null: none, at no cost) */
    void *user;            /* handed to every callback */
} etts_request;

/* etts_open: loads the voice and both dictionaries from datadir; ETTS_OK, or an error with a one-line reason in message */
/* (message may be null; after ETTS_ERR_DATA nothing is loaded) */
ETTS_API int etts_open(const char *datadir, char *message, size_t message_size);

/* etts_speak: speaks the UTF-8 text, chunks of at most chunk_samples (0: a default) to audio, marks to mark (may be null) */
/* (ETTS_OK also when stopped; with normalizing on, characters outside Latin-9 are read by name) */
ETTS_API int etts_speak(const char *text, unsigned flags, size_t chunk_samples, etts_audio_fn audio, etts_mark_fn mark, void *user);

/* etts_speak_request: etts_speak with the fields of request (see etts_request); ETTS_ERR_ARG when request is null, */
/* its size does not reach past user, or text or audio is null */
ETTS_API int etts_speak_request(const etts_request *request);

/* etts_stop: ends the running request soon; any thread, never blocks */
ETTS_API void etts_stop(void);

/* etts_set_rate / etts_set_pitch / etts_set_volume: percent, 100 normal (rate, pitch 25..400; volume 0..200), from the next request */
ETTS_API void etts_set_rate(int percent);
ETTS_API void etts_set_pitch(int percent);
ETTS_API void etts_set_volume(int percent);

/* etts_set_normalize: read numbers, symbols and abbreviations (1, default) or pass the text as it is (0) */
ETTS_API void etts_set_normalize(int on);

/* punctuation levels of etts_set_punctuation, as speech-dispatcher names them: each reads more marks by name */
#define ETTS_PUNCT_NONE 0    /* no mark (the default) */
#define ETTS_PUNCT_SOME 1    /* symbols: # $ % & * + / < = > @ \ ^ _ | ~, currency signs, degrees, ... */
#define ETTS_PUNCT_MOST 2    /* also brackets, quotes, dashes, ";" and ":" */
#define ETTS_PUNCT_ALL 3     /* every mark: also "." "," "!" "?" and "'" */

/* etts_set_punctuation: marks of level said by name before the mark, which still ends its sentence or phrase; from */
/* the next request, while normalizing is on; ETTS_OK, or ETTS_ERR_ARG (setting unchanged) for another level */
ETTS_API int etts_set_punctuation(int level);

/* etts_set_phrase_streaming: phrase-wise synthesis (1, default) or whole sentences (0) */
ETTS_API void etts_set_phrase_streaming(int on);

/* etts_sample_rate: the voice's sampling rate in Hz, 0 without a voice */
ETTS_API int etts_sample_rate(void);

/* etts_close: unloads the voice and the dictionaries */
ETTS_API void etts_close(void);

/* etts_version: the library version, "MAJOR.MINOR.PATCH" */
ETTS_API const char *etts_version(void);

/* A parsed document: an SSML document read once, so that a caller that must
   know whether the markup is good before it speaks (a speech-dispatcher
   module answers before the audio begins) does not read it twice. */

/* etts_document: an SSML document read by etts_parse, spoken by etts_speak_document */
typedef struct etts_document etts_document;

/* etts_parse: reads text, an SSML document (UTF-8, a <speak> root), with the normalize setting in force now; the
 * document, or null with a one-line reason in message (may be null) when text is null, not well-formed, has
 * another root, or memory ran out */
ETTS_API etts_document *etts_parse(const char *text, char *message, size_t message_size);

/* etts_speak_document: speaks document as etts_speak speaks its text with ETTS_SSML (the same samples and marks);
 * the document stays the caller's and may be spoken again */
ETTS_API int etts_speak_document(const etts_document *document, size_t chunk_samples, etts_audio_fn audio,
                                 etts_mark_fn mark, void *user);

/* etts_document_free: frees a document of etts_parse; null does nothing */
ETTS_API void etts_document_free(etts_document *document);

#ifdef __cplusplus
}
#endif

#endif /* ETTS_H */
