#!/bin/sh
# test.sh: builds everything and runs the whole suite twice: a normal build
# (warnings are errors), then a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run.  Between them
# the library and the programs that link it build without JNI, and their
# tests run.  Then clang builds everything once more, so its warnings fail the
# run too, together with the fuzz targets, which then run for a short while;
# then the driver and a request run under valgrind; last, the library, the
# driver and the tests are built for 32-bit ARM and run under qemu-user
# (tools/test-cross.sh armhf).
# ETTS_JOBS caps the parallel jobs (default: every processor).
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ETTS_JOBS:-$(nproc)}
sh "$top/tools/deps.sh"

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror
cmake --build "$top/build" -j"$jobs"
(cd "$top/build" && ctest --output-on-failure -j"$jobs")

# Without JNI only libetts.so changes, and what links it: the speech-dispatcher
# module and an installed consumer (the tests labelled "library").  The static
# core, the driver and every test program on them have no JNI side in the
# first build either: the same objects, already built and run there.
cmake -S "$top" -B "$top/build-nojni" -DETTS_JNI=OFF -DETTS_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS=-Werror
cmake --build "$top/build-nojni" -j"$jobs" --target etts etts-cli sd_etts
(cd "$top/build-nojni" && ctest --output-on-failure -j"$jobs" -L library)

cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DETTS_SANITIZE=ON \
      -DETTS_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS=-Werror
cmake --build "$top/build-sanitize" -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$top/build-sanitize" && ctest --output-on-failure -j"$jobs")
unset ASAN_OPTIONS UBSAN_OPTIONS
# Of the clang build only the fuzz targets run, and they are optimized
# whatever the build type (fuzz/CMakeLists.txt); the rest is there for
# clang's warnings, which do not depend on optimization: compiled without it,
# in a third of the time.
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-clang" -DCMAKE_CXX_FLAGS=-Werror -DETTS_FUZZ=ON \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG"
cmake --build "$top/build-clang" -j"$jobs"

# Each fuzz target for a minute, all at once; then the driver and one request
# under valgrind: no error, nothing definitely lost.
sh "$top/fuzz/run.sh" "$top/build-clang" "${ETTS_FUZZ_SECONDS:-60}"
vg="valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite"
tmp=$(mktemp -d)
$vg "$top/build/tools/etts" --debug-dir "$tmp/debug" --wav "$tmp/out.wav" "Tere, maailm! Kuidas läheb?" \
    "See on 3.5 kg, kell 10:30. #M#s2# Raudteejaam." "#M#x# a«b» café 1..2!" >/dev/null
printf 'Tere.\nKuidas l\344heb?\n' | $vg "$top/build/tools/etts" --latin9 --debug-dir "$tmp/debug" >/dev/null
$vg "$top/build/tests/test_request" >/dev/null
rm -rf "$tmp"
sh "$top/tools/test-cross.sh" armhf
echo "test.sh: all tests passed, with and without sanitizers and without JNI, and on 32-bit ARM under qemu;" \
    "clang build clean; fuzz smoke and valgrind clean"
