#!/bin/sh
# Builds the web game and packs it for any static host: a zip whose root holds index.html and
# everything it loads (the page, the game's code, its data package and a still of the desktop).
#
#   tools/package/web.sh [-n] [zip]
#
# First it installs what is missing and builds the game for this machine (tools/setup.sh), whose
# generators make the pictures and sounds; -n skips that when the build tree ($QZ_BUILD, default
# build/) is already complete. Then the libraries for the browser (weballegro.sh and
# weblibs.sh, cached) and the cross-build in $QZ_WEBBUILD (default build-web/). The zip goes to
# dist/quibberzap-web.zip unless named.
set -e
cd "$(dirname "$0")/../.."
ROOT=$PWD

. tools/package/cross.sh
DEFAULTZIP=$ROOT/dist/quibberzap-web.zip
cross_options "$@"
BUILD=${QZ_BUILD:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
WEBBUILD=${QZ_WEBBUILD:-build-web}
# Debian's node does not search Debian's JavaScript modules by itself; emcc needs some of them.
export NODE_PATH=/usr/share/nodejs

[ -z "$SETUP" ] || tools/setup.sh

ALLEGRO=$(tools/package/weballegro.sh | tail -n 1)
LIBS="$ALLEGRO;$(tools/package/weblibs.sh | tail -n 1)"

cross_build "$WEBBUILD" "$ROOT/tools/package/toolchain-emscripten.cmake" QZ_WEBLIBS "$LIBS" \
    -DQZ_DATADIR="$BUILD"

# The folder as the host serves it, then the zip.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp base/web/page/index.html base/web/page/page.css base/web/page/page.js "$stage/"
cp base/web/page/layout.css base/web/page/layout.js base/web/page/touch.js base/web/page/pad.js "$stage/"
cp "$WEBBUILD/quibberzap.js" "$WEBBUILD/quibberzap.wasm" "$WEBBUILD/quibberzap.data" "$stage/"
convert "$BUILD/bmp/bgimg2.bmp" -strip "$stage/still.png"
cross_zip "$stage" .
