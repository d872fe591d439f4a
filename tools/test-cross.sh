#!/bin/sh
# test-cross.sh ARCH: builds the library, the driver and the C++ tests for
# another processor (ARCH armhf: 32-bit ARM, Android's armeabi-v7a; arm64:
# arm64-v8a; i386: 32-bit x86, Android's x86) with Debian's cross compiler,
# warnings as errors and without JNI, runs the tests under qemu-user, and
# checks that the driver's labels, phonemes and whole-sentence PCM for
# tests/cross_corpus.txt are byte for byte those of the native build (build/,
# made if missing).
#
# The target's libraries come from Debian's packages for ARCH, fetched with a
# private apt state under build-cross-ARCH/ and unpacked there with dpkg -x:
# the machine's own packages and architectures are left as they are.  As
# root, missing cross compilers and qemu-user are installed (tools/deps.sh).
# ETTS_JOBS caps the parallel jobs (default: every processor).
set -e
arch=$1
case $arch in
armhf) triplet=arm-linux-gnueabihf ;;
arm64) triplet=aarch64-linux-gnu ;;
i386) triplet=i686-linux-gnu ;;
*)
    echo "usage: tools/test-cross.sh armhf|arm64|i386" >&2
    exit 2
    ;;
esac
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ETTS_JOBS:-$(nproc)}
out=$top/build-cross-$arch
sysroot=$out/sysroot
start=$(date +%s)
sh "$top/tools/deps.sh" "g++-$triplet" qemu-user

# --- the sysroot: the target's builds of what the project links ------------
packages="libc6 zlib1g zlib1g-dev libhtsengine1 libhtsengine-dev libexpat1 libexpat1-dev libao4 libao-dev
          libdotconf0 libdotconf-dev libgtest-dev android-liblog android-liblog-dev"
packages=$(echo $packages)
if [ "$(cat "$sysroot/.packages" 2>/dev/null)" != "$packages" ]; then
    echo "test-cross.sh: making the $arch sysroot in $sysroot"
    rm -rf "$sysroot" "$out/apt"
    state=$out/apt
    mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/debs" "$sysroot"
    : >"$state/status"
    # The machine's sources, with ARCH as the only architecture, and every
    # list, cache and status file of apt's under build-cross-ARCH/apt.
    set -- -q -o "APT::Architecture=$arch" -o "APT::Architectures::=$arch" \
        -o "Dir::State::Lists=$state/lists" -o "Dir::State::status=$state/status" \
        -o "Dir::Cache=$state/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User=root
    apt-get "$@" update >"$state/update.log"
    (cd "$state/debs" && apt-get "$@" download $packages >"$state/download.log")
    for deb in "$state"/debs/*.deb; do dpkg -x "$deb" "$sysroot"; done
    # The packages' absolute links (libz.so -> /lib/...) point into this
    # machine's own tree: made relative, they stay inside the sysroot.
    find "$sysroot" -type l | while read -r link; do
        target=$(readlink "$link")
        case $target in
        /*) ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link" ;;
        esac
    done
    echo "$packages" >"$sysroot/.packages"
fi

# --- the builds --------------------------------------------------------------
launcher=
command -v ccache >/dev/null && launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
if [ ! -x "$top/build/tools/etts" ]; then
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror $launcher
    cmake --build "$top/build" -j"$jobs" --target etts-cli
fi
cmake -S "$top" -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/DebianCross.cmake" \
    -DETTS_CROSS_ARCH="$arch" -DETTS_CROSS_SYSROOT="$sysroot" -DETTS_JNI=OFF -DETTS_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror $launcher >"$out/configure.log"
cmake --build "$out/build" -j"$jobs" >"$out/build.log" 2>&1 || {
    tail -50 "$out/build.log" >&2
    exit 1
}
warnings=$(grep -c 'warning:' "$out/build.log" || true)

# --- the tests under qemu ----------------------------------------------------
# What user-mode emulation cannot do, skipped by name:
skipped="
Phrases.TightMemorySkipsWhatDoesNotFitAndSpeaksTheRest: re-executes itself under an address-space limit; qemu-user neither executes a target program without binfmt nor passes RLIMIT_AS on
Phrases.NoAddressSpaceLimitEndsTheProcessByASignal: the same, at every limit from 16 to 40 MB
installed_consumer: builds a C program against the installed library with this machine's compiler
DebugFiles.AnotherUsersLinkOnTheDebugPathIsNotFollowed: starts the driver as a child program, which qemu-user cannot execute without binfmt
DictFiles.ADamagedOrHostileFileTakesAtMostTwiceItsTextOrIsRefused: measures the peak memory of the driver as a child program (no binfmt; the peak would be qemu's)
DictFiles.AGzipBombIsRefusedWithinABoundedPeak: the same, for a gzip bomb
driver: Python starts the driver as a program of this machine (no binfmt); its output is compared below
sdmodule: Python starts sd_etts and the driver as programs of this machine (no binfmt)
sdserver: Python starts speech-dispatcher with sd_etts as its module (no binfmt)"
pattern=$(printf '%s\n' "$skipped" | sed -n 's/^\([^:]*\):.*/\1/p' | sed 's/\./\\./' | paste -sd'|')
echo "test-cross.sh: skipped under qemu-user:$skipped" | sed '2,$s/^/  /'
(cd "$out/build" && ctest -j"$jobs" --output-on-failure -E "^($pattern)\$") >"$out/ctest.log" 2>&1 || {
    grep -v '^ *[0-9]*/[0-9]* Test *#.*Passed' "$out/ctest.log" | tail -80 >&2
    exit 1
}
summary=$(grep 'tests passed' "$out/ctest.log")

# --- the driver's output against the native build's -------------------------
emulator=$(sed -n 's/^ETTS_CROSS_EMULATOR:INTERNAL=//p' "$out/build/CMakeCache.txt" | tr ';' ' ')
data=$top/build/demo-data
corpus=$top/tests/cross_corpus.txt
cmpdir=$out/compare
rm -rf "$cmpdir" && mkdir -p "$cmpdir"
iconv -c -f UTF-8 -t ISO-8859-15 "$corpus" >"$cmpdir/corpus.latin9" || true
runs=0
while read -r name input options; do
    runs=$((runs + 1))
    file=$corpus
    [ "$input" = latin9 ] && file=$cmpdir/corpus.latin9
    native=0 cross=0
    "$top/build/tools/etts" --data "$data" -f "$file" $options </dev/null >"$cmpdir/$name.native" \
        2>"$cmpdir/$name.native.err" || native=$?
    $emulator "$out/build/tools/etts" --data "$data" -f "$file" $options </dev/null >"$cmpdir/$name.$arch" \
        2>"$cmpdir/$name.$arch.err" || cross=$?
    if [ $native != 0 ] || [ $cross != 0 ] || [ ! -s "$cmpdir/$name.native" ]; then
        echo "test-cross.sh: etts $options: exit $native natively, $cross on $arch ($cmpdir/$name.*.err)" >&2
        exit 1
    fi
    if ! cmp "$cmpdir/$name.native" "$cmpdir/$name.$arch"; then
        echo "test-cross.sh: $arch driver output differs from the native one: etts $options ($cmpdir/$name.*)" >&2
        exit 1
    fi
done <<EOF_RUNS
labels utf8 --labels
labels-plain utf8 --labels --no-normalize
labels-latin9 latin9 --latin9 --labels
phonemes utf8 --phonemes
phonemes-plain utf8 --phonemes --no-normalize
pcm utf8 --whole-sentences --raw -
pcm-plain utf8 --whole-sentences --no-normalize --raw -
EOF_RUNS

lib=$(readlink -f "$out/build/libetts.so")
"$triplet-strip" -o "$out/libetts.stripped.so" "$lib"
size=$(wc -c <"$out/libetts.stripped.so")
sh "$top/tests/check_pages.sh" "$lib" >/dev/null
echo "test-cross.sh $arch: built with -Werror ($warnings warnings); $summary; driver output equal to the native" \
    "build's in $runs runs; stripped libetts.so $size bytes, LOAD segments 16 KiB-aligned; $(($(date +%s) - start)) s"
