#!/bin/sh
# Installs what is missing from Debian, then configures and builds. Safe to run again: it
# installs and rebuilds only what is missing or changed.
#
#   tools/setup.sh        the game, its tests and benchmarks, and all they need (./test.sh)
#   tools/setup.sh game   only what the game needs to build and run, and the game (./play.sh)
#
# QZ_BUILD names the build folder, QZ_CMAKE_ARGS adds to its first configuration; a caller may
# want QZ_EXTRA_PACKAGES installed too, and only the targets in QZ_TARGETS built.
set -e
cd "$(dirname "$0")/.."
MODE=${1:-all}

# To build the game, make its pictures and sounds, and run it.
GAME_PACKAGES="cmake g++ make pkg-config liballegro4-dev libopenal-dev libsndfile1-dev
 libopenmpt-dev flite sox vorbis-tools imagemagick"
# To test it on every platform, benchmark it and pack it.
TEST_PACKAGES="libgtest-dev libbenchmark-dev xvfb xdotool x11-utils valgrind clang-format
 dpkg-dev file lintian g++-mingw-w64-x86-64 patch zip unzip wine64
 emscripten chromium chromium-driver python3-selenium pulseaudio pulseaudio-utils"

step() {
    echo "== $*"
}

PACKAGES="$GAME_PACKAGES $QZ_EXTRA_PACKAGES"
[ "$MODE" = game ] || PACKAGES="$PACKAGES $TEST_PACKAGES"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    step "Installing from Debian:$missing"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi

BUILD=${QZ_BUILD:-build}
JOBS=$(nproc)
if [ "$MODE" = game ]; then
    # A tree of its own is made without the tests; one the tests share keeps them.
    if [ ! -f "$BUILD/Makefile" ]; then
        step "Configuring the build in $BUILD/"
        cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_TESTS=OFF $QZ_CMAKE_ARGS \
            >/dev/null
    fi
    step "Building the pictures"
    cmake --build "$BUILD" -j"$JOBS" --target images
    step "Building the sounds"
    cmake --build "$BUILD" -j"$JOBS" --target sfx music narration
    step "Building the game"
    cmake --build "$BUILD" -j"$JOBS" --target quibberzap ${QZ_TARGETS}
    exit 0
fi

# A tree that ./play.sh made without the tests gains them, unless the caller says otherwise.
# (A tree without a Makefile is one whose first configuration failed.)
if [ ! -f "$BUILD/Makefile" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo $QZ_CMAKE_ARGS
elif grep -qx 'QZ_TESTS:BOOL=OFF' "$BUILD/CMakeCache.txt" &&
    ! echo "$QZ_CMAKE_ARGS" | grep -q QZ_TESTS; then
    cmake -S . -B "$BUILD" -DQZ_TESTS=ON
fi
cmake --build "$BUILD" -j"$JOBS" ${QZ_TARGETS:+--target $QZ_TARGETS}
