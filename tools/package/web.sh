#!/bin/sh
# Builds the web game and packs it for any static host: a zip whose root holds index.html and
# everything it loads (the page, the game's loader, code and data package packed, a still of the desktop,
# the app's manifest and icons, and the service worker that keeps them for offline play).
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

# The folder as the host serves it, then the zip. The game's loader, code and data go packed
# (gzip -9): a host that does not compress then sends a third of their size; the page unpacks
# them. The app's icons are the launcher's, painted at the sizes a browser installs. Last, the
# release is named from all of it (webrelease.sh), for the service worker that keeps it.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp base/web/page/index.html base/web/page/page.css base/web/page/page.js \
    base/web/page/manifest.json "$stage/"
cp base/web/page/layout.css base/web/page/layout.js base/web/page/touch.js \
    base/web/page/pad.js "$stage/"
for f in quibberzap.js quibberzap.wasm quibberzap.data; do
    gzip -9 -n -c "$WEBBUILD/$f" >"$stage/$f.gz"
done
for size in 192 512; do
    cp "$BUILD/icons/quibberzap$size.png" "$stage/icon-$size.png"
done
convert "$BUILD/bmp/bgimg2.bmp" -strip "$stage/still.png"
tools/package/webrelease.sh "$stage" >/dev/null
cross_zip "$stage" .
