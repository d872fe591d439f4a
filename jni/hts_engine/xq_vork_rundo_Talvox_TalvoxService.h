#ifndef XQ_VORK_RUNDO_TALVOX_TALVOXSERVICE_H
#define XQ_VORK_RUNDO_TALVOX_TALVOXSERVICE_H

#include <jni.h>

#include "EttsGlobals.h"

// The names, parameters and results are those the Java class declares for
// its natives (and old callers expect: SynthHTS answers 1 whatever happened);
// they stay as they are even where the facade would say more.
extern "C" {
/* InitHTS: loads the dictionaries and the voice from dataroot and resets rate and pitch; waits for a running request;
 * 1 when the voice and both dictionaries loaded, 0 otherwise (then nothing is loaded) */
JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_InitHTS(JNIEnv* env, jclass clazz, jstring dataroot);
/* SynthHTS: speaks text, streaming chunks of maxbufflen bytes to cb before it returns; waits for a running request;
 * ends early on StopHTS, a negative callback result or a callback exception (left pending); always 1 */
JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SynthHTS(JNIEnv* env, jclass clazz, jstring text,
                                                                        jint maxbufflen, jobject cb);
/* SynthSegmentsHTS: speaks the texts one after another as one text, as SynthHTS does, each with interpretAs[i] (null,
 * or either array null: none) read as SSML's say-as of that name reads it, with formats[i] as its format; 1 when it
 * was spoken (or ended early as SynthHTS ends), 0 when nothing could be: no voice, a call from inside a request, texts
 * null or the arrays of other lengths, no memory */
JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SynthSegmentsHTS(JNIEnv* env, jclass clazz,
                                                                                jobjectArray texts,
                                                                                jobjectArray interpretAs,
                                                                                jobjectArray formats, jint maxbufflen,
                                                                                jobject cb);
/* ShutdownHTS: waits for a running request, then does nothing; the voice stays loaded until the library is unloaded */
JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_ShutdownHTS(JNIEnv* env, jclass clazz);
/* StopHTS: ends the running SynthHTS and those waiting for it; any thread, never blocks; no effect on later calls */
JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_StopHTS(JNIEnv* env, jclass clazz);
/* SetProsodyHTS: speech rate and pitch in percent (100 normal, clamped to 25..400) for the SynthHTS calls that begin
 * after it, until the next call or InitHTS */
JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SetProsodyHTS(JNIEnv* env, jclass clazz, jint rate,
                                                                             jint pitch);
/* GetSampleRateHTS: the loaded voice's sampling rate in Hz, 0 when no voice is loaded */
JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_GetSampleRateHTS(JNIEnv* env, jclass clazz);
/* SetNormalizeHTS: whether later SynthHTS calls read numbers, symbols and abbreviations aloud (on by default) */
JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SetNormalizeHTS(JNIEnv* env, jclass clazz, jboolean on);
/* SetPhraseStreamingHTS: on (the default), later sentences are spoken piece by piece, cut at their pauses, so the first
 * audio comes sooner; off, each sentence in one engine call, the samples exactly those of its label file */
JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SetPhraseStreamingHTS(JNIEnv* env, jclass clazz,
                                                                                     jboolean on);
/* SetPunctuationHTS: later SynthHTS calls say the marks of level 0 none (the default), 1 some, 2 most or 3 all by name
 * before the mark, while normalizing; another level leaves the setting as it is */
JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SetPunctuationHTS(JNIEnv* env, jclass clazz,
                                                                                 jint level);
}

#endif
