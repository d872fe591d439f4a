#!/bin/sh
# check_exports.sh LIB [nojni]: the library exports the C interface of etts.h,
# the native methods of TalvoxService (none with nojni), cnv and the five
# audio functions the HTS engine calls, and no other symbol.
lib=$1
defined=$(nm -D --defined-only "$lib" | awk '{print $NF}') || exit 1
status=0
capi="etts_open etts_speak etts_speak_request etts_stop etts_set_rate etts_set_pitch etts_set_volume
      etts_set_normalize etts_set_phrase_streaming etts_set_punctuation etts_sample_rate etts_close etts_version
      etts_parse etts_speak_document etts_document_free"
jni="Java_xq_vork_rundo_Talvox_TalvoxService_InitHTS
     Java_xq_vork_rundo_Talvox_TalvoxService_SynthHTS
     Java_xq_vork_rundo_Talvox_TalvoxService_SynthSegmentsHTS
     Java_xq_vork_rundo_Talvox_TalvoxService_ShutdownHTS
     Java_xq_vork_rundo_Talvox_TalvoxService_StopHTS
     Java_xq_vork_rundo_Talvox_TalvoxService_SetProsodyHTS
     Java_xq_vork_rundo_Talvox_TalvoxService_GetSampleRateHTS
     Java_xq_vork_rundo_Talvox_TalvoxService_SetNormalizeHTS
     Java_xq_vork_rundo_Talvox_TalvoxService_SetPhraseStreamingHTS
     Java_xq_vork_rundo_Talvox_TalvoxService_SetPunctuationHTS"
[ "$2" = nojni ] && jni=
# cnv(unsigned short), mangled: it keeps C++ linkage.
for sym in $capi $jni _Z3cnvt \
           HTS_Audio_initialize HTS_Audio_set_parameter HTS_Audio_write \
           HTS_Audio_flush HTS_Audio_clear; do
    if ! printf '%s\n' "$defined" | grep -qx "$sym"; then
        echo "not exported by $lib: $sym" >&2
        status=1
    fi
done
extra=$(printf '%s\n' "$defined" |
        grep -vx -e 'Java_xq_vork_rundo_Talvox_TalvoxService_[A-Za-z0-9_]*' -e _Z3cnvt -e 'etts_[a-z_]*' \
                 -e 'HTS_Audio_\(initialize\|set_parameter\|write\|flush\|clear\)')
if [ "$2" = nojni ] && printf '%s\n' "$defined" | grep -q '^Java_'; then
    echo "$lib exports JNI entry points although built without JNI" >&2
    status=1
fi
if [ -n "$extra" ]; then
    echo "exported by $lib but not part of its interface:" >&2
    printf '%s\n' "$extra" | head -20 >&2
    status=1
fi
[ $status = 0 ] && echo "$lib exports exactly its interface: $(printf '%s\n' "$defined" | wc -l) symbols"
exit $status
