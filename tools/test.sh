#!/bin/sh
# test.sh: builds everything and runs the whole suite twice: a normal build
# (warnings are errors), then a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
sh "$top/tools/deps.sh"

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror
cmake --build "$top/build" -j"$jobs"
(cd "$top/build" && ctest --output-on-failure -j"$jobs")

cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DETTS_SANITIZE=ON \
      -DETTS_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS=-Werror
cmake --build "$top/build-sanitize" -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$top/build-sanitize" && ctest --output-on-failure -j"$jobs")
echo "test.sh: all tests passed, with and without sanitizers"
