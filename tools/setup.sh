#!/bin/sh
# Installs what the game needs from Debian, then configures and builds it with its assets.
# Safe to run again: it installs and rebuilds only what is missing or changed.
# QZ_BUILD names the build folder, QZ_CMAKE_ARGS adds to its first configuration; a caller may
# want QZ_EXTRA_PACKAGES installed too, and only the targets in QZ_TARGETS built.
set -e
cd "$(dirname "$0")/.."

PACKAGES="cmake g++ make pkg-config liballegro4-dev libopenal-dev libsndfile1-dev
 libopenmpt-dev libgtest-dev libbenchmark-dev flite sox vorbis-tools imagemagick
 xvfb xdotool x11-utils valgrind clang-format dpkg-dev file lintian
 g++-mingw-w64-x86-64 patch zip unzip wine64
 emscripten chromium chromium-driver python3-selenium pulseaudio pulseaudio-utils $QZ_EXTRA_PACKAGES"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi

BUILD=${QZ_BUILD:-build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo $QZ_CMAKE_ARGS
cmake --build "$BUILD" -j"$(nproc)" ${QZ_TARGETS:+--target $QZ_TARGETS}
