#!/bin/sh
# Builds the web sound layer and the banks with Emscripten, against the libraries weblibs.sh
# cross-builds (built first if need be), and runs web_layer_check.cpp under node on the game's
# own sounds. $1: the game's folder, with sound/ in it; $2: a folder for the build.
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HERE/../.." && pwd)
GAME=$1 OUT=$2
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
LIBS=$("$SRC/tools/package/weblibs.sh" | tail -n 1)
PKG_CONFIG_LIBDIR=$(echo "$LIBS" | sed 's|;|/lib/pkgconfig:|g; s|$|/lib/pkgconfig|')
export PKG_CONFIG_LIBDIR
mkdir -p "$OUT"
# shellcheck disable=SC2046 # pkg-config's flags are words
em++ -std=c++17 -O2 -fexceptions -Wall -Wextra -Werror -I"$SRC" \
    $(pkg-config --cflags sndfile libopenmpt) \
    "$HERE/web_layer_check.cpp" "$SRC/audio/sndlayer_web.cpp" "$SRC/audio/alvoices.cpp" \
    "$SRC/audio/sndsettings.cpp" "$SRC/audio/decode.cpp" "$SRC/audio/samplemem_web.cpp" \
    "$SRC/audio/sound.cpp" \
    $(pkg-config --libs --static sndfile libopenmpt) -lopenal \
    -sNODERAWFS -sALLOW_MEMORY_GROWTH -sASYNCIFY --pre-js "$HERE/web_audio_stub.js" -o "$OUT/check.js"
# This Emscripten's loader takes a file for a URL when node offers fetch.
node --no-experimental-fetch "$OUT/check.js" "$GAME"
