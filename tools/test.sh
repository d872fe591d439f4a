#!/bin/sh
# test.sh: builds everything and runs the whole suite twice: a normal build
# (warnings are errors), then a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run.  Between them
# the core, the driver and their tests build and run without JNI.  Last,
# clang builds everything once more, so its warnings fail the run too.
# ETTS_JOBS caps the parallel jobs (default: every processor).
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ETTS_JOBS:-$(nproc)}
sh "$top/tools/deps.sh"

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror
cmake --build "$top/build" -j"$jobs"
(cd "$top/build" && ctest --output-on-failure -j"$jobs")

cmake -S "$top" -B "$top/build-nojni" -DETTS_JNI=OFF -DETTS_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS=-Werror
cmake --build "$top/build-nojni" -j"$jobs"
(cd "$top/build-nojni" && ctest --output-on-failure -j"$jobs")

cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DETTS_SANITIZE=ON \
      -DETTS_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS=-Werror
cmake --build "$top/build-sanitize" -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$top/build-sanitize" && ctest --output-on-failure -j"$jobs")
unset ASAN_OPTIONS UBSAN_OPTIONS
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-clang" -DCMAKE_CXX_FLAGS=-Werror
cmake --build "$top/build-clang" -j"$jobs"
echo "test.sh: all tests passed, with and without sanitizers and without JNI; clang build clean"
