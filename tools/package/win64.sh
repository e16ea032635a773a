#!/bin/sh
# Builds the Windows game and packs it for players: a zip with one folder, quibberzap/, holding
# quibberzap.exe, bmp/, sound/ and README.txt.
#
#   tools/package/win64.sh [-n] [zip]
#
# First it installs what is missing and builds the game for this machine (tools/setup.sh), whose
# generators make the pictures and sounds; -n skips that when the build tree ($QZ_BUILD, default
# build/) is already complete. Then the libraries (winlibs.sh, cached) and the cross-build in
# $QZ_WINBUILD (default build-win64/). The zip goes to dist/quibberzap-win64.zip unless named.
set -e
cd "$(dirname "$0")/../.."
ROOT=$PWD

. tools/package/cross.sh
DEFAULTZIP=$ROOT/dist/quibberzap-win64.zip
cross_options "$@"
BUILD=${QZ_BUILD:-build}
WINBUILD=${QZ_WINBUILD:-build-win64}

[ -z "$SETUP" ] || tools/setup.sh

LIBS=$(tools/package/winlibs.sh | tail -n 1)

cross_build "$WINBUILD" "$ROOT/tools/package/toolchain-mingw64.cmake" QZ_WINLIBS "$LIBS"

# The folder as players get it, then the zip.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/quibberzap"
# Players get the exe without its debug information, most of its size; the symbols stay in the
# build tree beside it (quibberzap.exe.debug), where a debugger finds them through the link the
# stripped copy keeps.
exe=$WINBUILD/quibberzap.exe
x86_64-w64-mingw32-objcopy --only-keep-debug "$exe" "$exe.debug"
x86_64-w64-mingw32-objcopy --strip-all --add-gnu-debuglink="$exe.debug" "$exe" \
    "$stage/quibberzap/quibberzap.exe"
# Windows line ends, so that every text editor there shows the lines apart.
sed 's/$/\r/' tools/package/README.txt >"$stage/quibberzap/README.txt"
cp -r "$BUILD/bmp" "$BUILD/sound" "$stage/quibberzap/"
cross_zip "$stage" quibberzap
