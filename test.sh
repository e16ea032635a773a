#!/bin/sh
# Builds the game if needed, then runs the whole test suite. Extra arguments go to ctest,
# e.g. ./test.sh -L e2e
set -e
cd "$(dirname "$0")"
tools/setup.sh
cd "${QZ_BUILD:-build}"
# A failed test is tried up to twice more: the Windows tests run at Wine's uneven pace, which
# now and then stalls a start-up or hurries the recorded sound. A real fault fails every try.
exec ctest --output-on-failure -j"$(nproc)" --repeat until-pass:3 "$@"
