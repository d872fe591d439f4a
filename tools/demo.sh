#!/bin/sh
# demo.sh [TEXT] [OUT.wav]: builds what an install installs (the library,
# the native driver, the speech-dispatcher module, the Java classes), then
# speaks TEXT with the demo data directory into a WAV file.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
text=${1:-"Tere, maailm! Kuidas läheb?"}
out=${2:-"$top/demo.wav"}
sh "$top/tools/deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Everything `cmake --install build` installs, so it works right after this.
cmake --build "$top/build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target installable
"$top/build/tools/etts" --wav "$out" "$text"
