#!/bin/sh
# Builds the game if needed, then runs the whole test suite. Extra arguments go to ctest,
# e.g. ./test.sh -L e2e
set -e
cd "$(dirname "$0")"
tools/setup.sh
cd "${QZ_BUILD:-build}"
# Every test passes on its first try or fails: none is tried again.
exec ctest --output-on-failure -j"$(nproc)" "$@"
