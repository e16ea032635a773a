#!/bin/sh
# Fuzzes every reader of file bytes for a bounded time: builds the libFuzzer targets with clang
# in build-fuzz, then runs each from its seeds, the crashes kept so far and what earlier runs of
# this build found. Any crash, leak, timeout or sanitizer report fails; the input is kept in
# build-fuzz/fuzz/found/<target>/ and printed in hexadecimal, to be added to the regression
# table in tests/fuzz/seeds.cpp, from which the build writes what the suite replays.
#
#   QZ_FUZZ_SECONDS  time per target (default 60)
#   QZ_FUZZ_TIMEOUT  seconds one input may take before it counts as a hang (default 30: a
#                    module of the longest length the game renders, 10 minutes, takes a few
#                    seconds of a loaded machine; a real hang takes minutes)
#   QZ_FUZZ_TARGETS  which targets (default: bmp wav ogg xm)
#   QZ_FUZZ_RSS_MB   memory a target's process may reach (default 8192)
# Extra arguments go to every libFuzzer run, e.g. -fork=2 for two processes a target.
set -e
cd "$(dirname "$0")/.."
seconds=${QZ_FUZZ_SECONDS:-60}
timeout=${QZ_FUZZ_TIMEOUT:-30}
targets=${QZ_FUZZ_TARGETS:-bmp wav ogg xm}
rss=${QZ_FUZZ_RSS_MB:-8192}
build=build-fuzz

all=""
for t in $targets; do all="$all fuzz_$t"; done
QZ_BUILD=$build QZ_EXTRA_PACKAGES="clang libclang-rt-14-dev" \
    QZ_CMAKE_ARGS="-DCMAKE_CXX_COMPILER=clang++ -DQZ_FUZZ=ON" \
    QZ_TARGETS="fuzz_seed_files$all" tools/setup.sh

# The leaks of libraries that the sanitizer build's suite passes over, and stack traces for
# undefined behaviour. One of those leaks, libvorbis's stream info, comes with every Ogg file
# that libsndfile gives up on: 5.8 KB an input, so the process may grow by gigabytes while no
# single allocation passes 2 GB.
export LSAN_OPTIONS="suppressions=$PWD/tests/robust/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for t in $targets; do
    work=$build/fuzz/run/$t
    mkdir -p "$work/corpus" "$work/crashes"
    rm -f "$work/crashes"/*
    echo "== fuzzing $t for ${seconds}s"
    if "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout="$timeout" \
        -malloc_limit_mb=2048 -rss_limit_mb="$rss" -print_final_stats=1 \
        -artifact_prefix="$work/crashes/" "$@" "$work/corpus" "$build/fuzz/seeds/$t" \
        "$build/fuzz/regressions/$t" >"$work/log" 2>&1; then
        # The last figures: a plain run's DONE line, or the parent's in fork mode.
        grep -E '^#[0-9]+([[:space:]]+DONE|: cov)' "$work/log" | tail -1
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$work/log"
    else
        status=1
        tail -60 "$work/log"
        for f in "$work/crashes"/*; do
            [ -f "$f" ] || continue
            keep="$build/fuzz/found/$t/$(basename "$f")"
            mkdir -p "$(dirname "$keep")"
            cp "$f" "$keep"
            echo "kept $keep; its bytes for the regression table in tests/fuzz/seeds.cpp:"
            od -An -v -tx1 "$f" | tr -d ' \n'
            echo
        done
    fi
done
exit $status
