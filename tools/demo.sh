#!/bin/sh
# demo.sh [TEXT] [OUT.wav]: builds the library and the native driver, then
# speaks TEXT with the demo data directory into a WAV file.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
text=${1:-"Tere, maailm! Kuidas läheb?"}
out=${2:-"$top/demo.wav"}
sh "$top/tools/deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# What `cmake --install build` installs, so it works right after this.
cmake --build "$top/build" -j"$(nproc)" --target etts-cli demo_data etts talvox
"$top/build/tools/etts" --wav "$out" "$text"
