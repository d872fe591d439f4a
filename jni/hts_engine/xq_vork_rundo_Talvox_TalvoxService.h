#ifndef XQ_VORK_RUNDO_TALVOX_TALVOXSERVICE_H
#define XQ_VORK_RUNDO_TALVOX_TALVOXSERVICE_H

#include <jni.h>
#include <unordered_map>

#include "nivo_tts.h"

/* etts: the process-wide synthesis facade, constructed when the library is loaded */
extern Nivo_tts etts;
/* to_iso: the upper half of ISO-8859-15, from UTF-16 code unit to Latin-9 byte (96 entries) */
extern const std::unordered_map<jchar, char> to_iso;

/* cnv: one UTF-16 code unit as one Latin-9 byte; 0xA2 when Latin-9 has no such character */
char cnv(jchar sf);

extern "C" {
/* InitHTS: loads the dictionaries and the voice from dataroot; always 1 */
JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_InitHTS(JNIEnv* env, jclass clazz, jstring dataroot);
/* SynthHTS: speaks text, streaming chunks of maxbufflen bytes to cb before it returns; always 1 */
JNIEXPORT jint JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_SynthHTS(JNIEnv* env, jclass clazz, jstring text,
                                                                        jint maxbufflen, jobject cb);
/* ShutdownHTS: does nothing; the voice stays loaded until the library is unloaded */
JNIEXPORT void JNICALL Java_xq_vork_rundo_Talvox_TalvoxService_ShutdownHTS(JNIEnv* env, jclass clazz);
}

#endif
