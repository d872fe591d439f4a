#!/bin/sh
# deps.sh [PACKAGE...]: installs the Debian packages the build, the demo and
# the tests need, and the packages named (test-cross.sh names its cross
# compiler and qemu-user).  As root it runs apt-get; otherwise it prints the
# exact command and fails.
set -e
PACKAGES="cmake make g++ clang binutils zlib1g-dev libhtsengine-dev festvox-ca-ona-hts
          libgtest-dev libbenchmark-dev libespeak-ng-dev openjdk-17-jdk-headless android-liblog-dev graphviz python3 strace
          libclang-rt-dev valgrind unicode-cldr-core libexpat1-dev libao-dev
          speech-dispatcher speech-dispatcher-espeak-ng libdotconf-dev $*"
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
    echo "deps.sh: installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends $missing
else
    echo "deps.sh: missing packages. Run as root:" >&2
    echo "  apt-get install -y --no-install-recommends$missing" >&2
    exit 1
fi
