#!/bin/sh
# check_install.sh SOURCE TMP: what a new user does, in that order: a fresh
# copy of the source tree (the files a clone of it has), the README's demo
# command in it, then `cmake --install build` into a prefix of its own.  The
# install must be whole: every installed program and library finds its
# libraries, and the installed driver speaks with the installed demo data.
# After a build of some targets only, the install refuses before it copies
# anything.
set -e
src=$(cd "$1" && pwd) tmp=$2
rm -rf "$tmp"
mkdir -p "$tmp/clone"
# What a clone of the working state holds: the tracked files and those not
# yet added, never what .gitignore leaves out (build trees).  A tree that
# is not a git checkout is copied without its build trees.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar cf - --no-recursion)
else
    (cd "$src" && tar cf - --exclude='./build*' --exclude=./demo.wav .)
fi | (cd "$tmp/clone" && tar xf -)
cd "$tmp/clone"
# A compiler cache, when there is one, shared with other copies of the tree.
if command -v ccache >/dev/null; then
    CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$tmp/clone CCACHE_NOHASHDIR=1
    export CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER CCACHE_BASEDIR CCACHE_NOHASHDIR
fi
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
export CMAKE_BUILD_PARALLEL_LEVEL
sh tools/demo.sh "Tere, maailm!" "$tmp/demo.wav" >"$tmp/demo.log" 2>&1 || { tail -20 "$tmp/demo.log" >&2; exit 1; }
[ -s "$tmp/demo.wav" ] || { echo "the demo wrote no WAV file" >&2; exit 1; }
cmake --install build --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || { tail -20 "$tmp/install.log" >&2; exit 1; }
for f in $(find "$tmp/prefix" -type f \( -perm -u+x -o -name '*.so*' \)); do
    if ldd "$f" 2>/dev/null | grep -q "not found"; then
        echo "installed $f misses a library:" >&2
        ldd "$f" | grep "not found" >&2
        exit 1
    fi
done
env -u ETTS_DATA -u LD_LIBRARY_PATH "$tmp/prefix/bin/etts" --wav "$tmp/installed.wav" "Tere, maailm!"
cmp -s "$tmp/demo.wav" "$tmp/installed.wav" || { echo "the installed driver speaks otherwise than the demo" >&2; exit 1; }
# A build of some targets only: the install refuses before it copies a file.
cmake -S . -B build-partial -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-partial --target etts-cli >/dev/null
if cmake --install build-partial --prefix "$tmp/partial" >"$tmp/partial.log" 2>&1; then
    echo "an install after a partial build did not refuse" >&2
    exit 1
fi
# CMake wraps the message's lines.
tr -s ' \n' '  ' <"$tmp/partial.log" | grep -q "is not built: build the target installable first" ||
    { cat "$tmp/partial.log" >&2; exit 1; }
[ ! -e "$tmp/partial" ] || { echo "a refused install copied:" >&2; find "$tmp/partial" >&2; exit 1; }
echo "demo, then install: whole; a partial build: refused, nothing copied"
