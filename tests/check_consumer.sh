#!/bin/sh
# check_consumer.sh BUILD TMP DATADIR: installs the build into a fresh prefix
# under TMP, builds the C consumer against it once with pkg-config and once
# with find_package(etts), and runs both on DATADIR.
set -e
build=$1 tmp=$2 data=$3
src=$(dirname "$0")/consumer
rm -rf "$tmp"
mkdir -p "$tmp"
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
pc=$(find "$prefix" -name etts.pc)
libdir=$(dirname "$(find "$prefix" -name 'libetts.so' | head -1)")
PKG_CONFIG_PATH=$(dirname "$pc") 
export PKG_CONFIG_PATH
${CC:-cc} -Wall -Wextra -Werror -o "$tmp/consumer-pc" "$src/consumer.c" $(pkg-config --cflags --libs etts)
cmake -S "$src" -B "$tmp/cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$tmp/cmake" >/dev/null
for program in "$tmp/consumer-pc" "$tmp/cmake/consumer"; do
    out=$(LD_LIBRARY_PATH=$libdir "$program" "$data")
    echo "$out"
    case $out in
        *" samples at "*" Hz, 2 words") ;;
        *) echo "$program did not speak" >&2; exit 1 ;;
    esac
done
