#!/bin/sh
# How much of each reader the fuzz inputs reach: every target's replay built with clang's
# source-based coverage in build-fuzzcov, run over the seeds, the regressions and the corpus that
# tools/fuzz.sh grew in build-fuzz, then llvm-cov's report on the reader's own source.
set -e
cd "$(dirname "$0")/.."
build=build-fuzzcov
targets="bmp wav ogg xm"

replays=""
for t in $targets; do replays="$replays fuzz_${t}_replay"; done
QZ_BUILD=$build QZ_EXTRA_PACKAGES="clang llvm" \
    QZ_CMAKE_ARGS="-DCMAKE_CXX_COMPILER=clang++ -DQZ_FUZZ_COVERAGE=ON" \
    QZ_TARGETS="$replays" tools/setup.sh

mkdir -p "$build/fuzz/profiles"
for t in $targets; do
    inputs="$build/fuzz/regressions/$t $build/fuzz/seeds/$t"
    [ -d "build-fuzz/fuzz/run/$t/corpus" ] && inputs="$inputs build-fuzz/fuzz/run/$t/corpus"
    raw="$build/fuzz/profiles/$t.profraw"
    # shellcheck disable=SC2086 # the folders are separate arguments
    LLVM_PROFILE_FILE="$raw" "$build/tests/fuzz/fuzz_${t}_replay" $inputs >/dev/null
    llvm-profdata merge -sparse "$raw" -o "$build/fuzz/profiles/$t.profdata"
    source=audio/decode.cpp
    [ "$t" = bmp ] && source=base/bmpload.cpp
    echo "== $t"
    llvm-cov report "$build/tests/fuzz/fuzz_${t}_replay" \
        -instr-profile="$build/fuzz/profiles/$t.profdata" "$source" | tail -1
done

# The three sound targets drive one decoder between them.
llvm-profdata merge -sparse "$build"/fuzz/profiles/wav.profraw "$build"/fuzz/profiles/ogg.profraw \
    "$build"/fuzz/profiles/xm.profraw -o "$build/fuzz/profiles/sound.profdata"
echo "== wav, ogg and xm together"
llvm-cov report "$build/tests/fuzz/fuzz_wav_replay" -object "$build/tests/fuzz/fuzz_ogg_replay" \
    -object "$build/tests/fuzz/fuzz_xm_replay" -instr-profile="$build/fuzz/profiles/sound.profdata" \
    audio/decode.cpp | tail -1
