#!/bin/sh
# check_pages.sh LIB: every loadable segment of LIB is aligned to a multiple
# of 16 KiB, so that it loads on devices with 16 KiB pages, and the region
# made read-only after relocation ends on such a boundary, so that protecting
# it on a 16 KiB page does not take writable data with it.
lib=$1
page=16384
status=0
loads=0
headers=$(readelf -lW "$lib") || exit 1
# Program header lines: Type Offset VirtAddr PhysAddr FileSiz MemSiz Flg... Align
while read -r type offset vaddr _ _ memsz rest; do
    case $type in
    LOAD)
        loads=$((loads + 1))
        align=${rest##* }
        if [ $((align % page)) != 0 ] || [ $((offset % page)) != $((vaddr % page)) ]; then
            echo "$lib: LOAD segment at $vaddr (offset $offset) aligned to $align, not to 16 KiB" >&2
            status=1
        fi ;;
    GNU_RELRO)
        if [ $(((vaddr + memsz) % page)) != 0 ]; then
            echo "$lib: RELRO ends at $(printf '0x%x' $((vaddr + memsz))), not on a 16 KiB boundary" >&2
            status=1
        fi ;;
    esac
done <<EOF_HEADERS
$headers
EOF_HEADERS
if [ $loads = 0 ]; then
    echo "$lib: no LOAD segments" >&2
    status=1
fi
[ $status = 0 ] && echo "$lib: $loads LOAD segments, all 16 KiB aligned"
exit $status
