#ifndef XQ_VORK_RUNDO_TALVOX_TALVOXSERVICE_H
#define XQ_VORK_RUNDO_TALVOX_TALVOXSERVICE_H

#include <jni.h>

#include "EttsGlobals.h"

extern "C" {
/* InitHTS: loads the dictionaries and the voice from dataroot; always 1 */
JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_InitHTS(JNIEnv* env, jclass clazz, jstring dataroot);
/* SynthHTS: speaks text, streaming chunks of maxbufflen bytes to cb before it returns; always 1 */
JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SynthHTS(JNIEnv* env, jclass clazz, jstring text,
                                                                        jint maxbufflen, jobject cb);
/* ShutdownHTS: does nothing; the voice stays loaded until the library is unloaded */
JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_ShutdownHTS(JNIEnv* env, jclass clazz);
/* SetNormalizeHTS: whether later SynthHTS calls read numbers, symbols and abbreviations aloud (on by default) */
JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SetNormalizeHTS(JNIEnv* env, jclass clazz, jboolean on);
}

#endif
