#!/bin/sh
# check_exports.sh LIB: the JNI library must export the four native methods
# of TalvoxService and the five audio functions the HTS engine calls.
lib=$1
status=0
for sym in Java_xq_vork_rundo_Talvox_TalvoxService_InitHTS \
           Java_xq_vork_rundo_Talvox_TalvoxService_SynthHTS \
           Java_xq_vork_rundo_Talvox_TalvoxService_ShutdownHTS \
           Java_xq_vork_rundo_Talvox_TalvoxService_SetNormalizeHTS \
           HTS_Audio_initialize HTS_Audio_set_parameter HTS_Audio_write \
           HTS_Audio_flush HTS_Audio_clear; do
    if ! nm -D --defined-only "$lib" | awk '{print $3}' | grep -qx "$sym"; then
        echo "not exported by $lib: $sym" >&2
        status=1
    fi
done
[ $status = 0 ] && echo "all nine symbols exported by $lib"
exit $status
