#!/bin/sh
# Builds the web game and packs it for any static host: a zip whose root holds index.html and
# everything it loads (the page, the game's code, its data package and a still of the desktop).
#
#   tools/package/web.sh [-n] [zip]
#
# First it installs what is missing and builds the game for this machine (tools/setup.sh), whose
# generators make the pictures and sounds; -n skips that when the build tree ($QZ_BUILD, default
# build/) is already complete. Then the libraries for the browser (weballegro.sh and
# weblibs.sh, cached) and the cross-build in $QZ_WEBBUILD (default build-web/). The zip goes to dist/quibberzap-web.zip
# unless named.
set -e
cd "$(dirname "$0")/../.."
ROOT=$PWD

setup=yes
if [ "$1" = "-n" ]; then
    setup=""
    shift
fi
ZIP=${1:-$ROOT/dist/quibberzap-web.zip}
case $ZIP in /*) ;; *) ZIP=$PWD/$ZIP ;; esac
BUILD=${QZ_BUILD:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
WEBBUILD=${QZ_WEBBUILD:-build-web}
# Debian's node does not search Debian's JavaScript modules by itself; emcc needs some of them.
export NODE_PATH=/usr/share/nodejs

[ -z "$setup" ] || tools/setup.sh

ALLEGRO=$(tools/package/weballegro.sh | tail -n 1)
LIBS="$ALLEGRO;$(tools/package/weblibs.sh | tail -n 1)"

# A tree configured against other library folders, or before a library was built again, would
# keep what it found then in its cache.
if [ -f "$WEBBUILD/CMakeCache.txt" ]; then
    stale=$(echo "$LIBS" | tr ';' '\n' | while read -r dir; do
        if [ "$dir" -nt "$WEBBUILD/CMakeCache.txt" ]; then echo "$dir"; fi
    done)
    if [ -n "$stale" ] || ! grep -qxF "QZ_WEBLIBS:STRING=$LIBS" "$WEBBUILD/CMakeCache.txt"; then
        rm -rf "$WEBBUILD"
    fi
fi
[ -f "$WEBBUILD/CMakeCache.txt" ] ||
    cmake -S . -B "$WEBBUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/package/toolchain-emscripten.cmake" \
        -DQZ_WEBLIBS="$LIBS" -DCMAKE_BUILD_TYPE=Release -DQZ_DATADIR="$BUILD" >/dev/null
cmake --build "$WEBBUILD" --target quibberzap -j"$(nproc)"

# The folder as the host serves it, then the zip, made afresh so nothing stale stays in it.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp shell/web/page/index.html shell/web/page/page.css shell/web/page/page.js "$stage/"
cp "$WEBBUILD/quibberzap.js" "$WEBBUILD/quibberzap.wasm" "$WEBBUILD/quibberzap.data" "$stage/"
convert "$BUILD/bmp/bgimg2.bmp" -strip "$stage/still.png"
mkdir -p "$(dirname "$ZIP")"
rm -f "$ZIP"
(cd "$stage" && zip -qrX "$ZIP" .)
echo "wrote $ZIP"
