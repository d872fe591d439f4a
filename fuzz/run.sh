#!/bin/sh
# run.sh BUILD SECONDS [TARGET...]: runs the libFuzzer targets of BUILD (a
# build made with -DETTS_FUZZ=ON and clang) for SECONDS each, all at the same
# time.  TARGET is text, stdin, dictionary, voice or unicode; default: all five.
# The seeds in fuzz/corpus/<target> are read, never written; what a run
# learns goes to WORK/<target>/corpus, and any input that crashes, hangs,
# leaks or runs out of memory to WORK/<target>/ (crash-*, timeout-*, leak-*,
# oom-*); WORK is $ETTS_FUZZ_WORK, by default BUILD/fuzz-work.  Copy such a file to fuzz/regressions/<target>/,
# so CTest replays it in every build.  ETTS_FUZZ_FORK=N runs N processes per
# target.  Exits non-zero when any target found something.
set -e
[ $# -ge 2 ] || { echo "usage: $0 BUILD SECONDS [text|stdin|dictionary|voice|unicode]..." >&2; exit 2; }
build=$(cd "$1" && pwd)
secs=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
workdir=${ETTS_FUZZ_WORK:-$build/fuzz-work}
targets=${*:-text stdin dictionary voice unicode}
fork=${ETTS_FUZZ_FORK:+-fork=$ETTS_FUZZ_FORK}
status=0
pids=""
for t in $targets; do
    exe="$build/fuzz/fuzz_$t"
    [ -x "$exe" ] || { echo "run.sh: $exe missing (configure with -DETTS_FUZZ=ON)" >&2; exit 2; }
    work="$workdir/$t"
    mkdir -p "$work/corpus"
    # The voice target reads a whole voice per input and loads it into the
    # engine: inputs up to the demo voice's size, and a memory ceiling well
    # above a good load, so that an oversized allocation is a finding; the
    # engine's own warnings (its stderr) are not shown.
    case $t in
        voice) opts="-max_len=6000000 -rss_limit_mb=2560 -malloc_limit_mb=1024 -timeout=60 -len_control=0 -close_fd_mask=2
                     -seed_inputs=$build/demo-data/vork.htsvoice" ;;
        dictionary) opts="-max_len=65536 -timeout=20" ;;
        *) opts="-max_len=4096 -timeout=20" ;;
    esac
    # shellcheck disable=SC2086
    (cd "$work" && "$exe" $opts $fork -max_total_time="$secs" -print_final_stats=1 \
         -artifact_prefix="$work/" "$work/corpus" "$here/corpus/$t" > "$work/log" 2>&1) &
    pids="$pids $!:$t"
done
for p in $pids; do
    if wait "${p%%:*}"; then r=ok; else r=FAILED; status=1; fi
    t=${p#*:}
    log="$workdir/$t/log"
    echo "fuzz $t: $r; $(grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -1)"
    grep -E 'stat::number_of_executed_units' "$log" | tail -1 | sed "s/^/fuzz $t: /"
    [ $r = ok ] || grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5
done
exit $status
