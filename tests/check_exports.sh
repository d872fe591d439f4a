#!/bin/sh
# check_exports.sh LIB: the JNI library exports the native methods of
# TalvoxService, cnv and the five audio functions the HTS engine calls, and
# no other symbol.
lib=$1
defined=$(nm -D --defined-only "$lib" | awk '{print $NF}') || exit 1
status=0
# cnv(unsigned short), mangled: it keeps C++ linkage.
for sym in Java_xq_vork_rundo_Talvox_TalvoxService_InitHTS \
           Java_xq_vork_rundo_Talvox_TalvoxService_SynthHTS \
           Java_xq_vork_rundo_Talvox_TalvoxService_ShutdownHTS \
           Java_xq_vork_rundo_Talvox_TalvoxService_StopHTS \
           Java_xq_vork_rundo_Talvox_TalvoxService_SetProsodyHTS \
           Java_xq_vork_rundo_Talvox_TalvoxService_GetSampleRateHTS \
           _Z3cnvt \
           Java_xq_vork_rundo_Talvox_TalvoxService_SetNormalizeHTS \
           Java_xq_vork_rundo_Talvox_TalvoxService_SetPhraseStreamingHTS \
           HTS_Audio_initialize HTS_Audio_set_parameter HTS_Audio_write \
           HTS_Audio_flush HTS_Audio_clear; do
    if ! printf '%s\n' "$defined" | grep -qx "$sym"; then
        echo "not exported by $lib: $sym" >&2
        status=1
    fi
done
extra=$(printf '%s\n' "$defined" |
        grep -vx -e 'Java_xq_vork_rundo_Talvox_TalvoxService_[A-Za-z0-9_]*' -e _Z3cnvt \
                 -e 'HTS_Audio_\(initialize\|set_parameter\|write\|flush\|clear\)')
if [ -n "$extra" ]; then
    echo "exported by $lib but not part of its interface:" >&2
    printf '%s\n' "$extra" | head -20 >&2
    status=1
fi
[ $status = 0 ] && echo "$lib exports exactly its interface: $(printf '%s\n' "$defined" | wc -l) symbols"
exit $status
