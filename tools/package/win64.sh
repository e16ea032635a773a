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

setup=yes
if [ "$1" = "-n" ]; then
    setup=""
    shift
fi
ZIP=${1:-$ROOT/dist/quibberzap-win64.zip}
case $ZIP in /*) ;; *) ZIP=$PWD/$ZIP ;; esac
BUILD=${QZ_BUILD:-build}
WINBUILD=${QZ_WINBUILD:-build-win64}

[ -z "$setup" ] || tools/setup.sh

LIBS=$(tools/package/winlibs.sh | tail -n 1)

# A tree configured against other library folders, or before a library was built again, would
# keep what it found then in its cache.
if [ -f "$WINBUILD/CMakeCache.txt" ]; then
    stale=$(echo "$LIBS" | tr ';' '\n' | while read -r dir; do
        if [ "$dir" -nt "$WINBUILD/CMakeCache.txt" ]; then echo "$dir"; fi
    done)
    if [ -n "$stale" ] || ! grep -qxF "QZ_WINLIBS:STRING=$LIBS" "$WINBUILD/CMakeCache.txt"; then
        rm -rf "$WINBUILD"
    fi
fi
[ -f "$WINBUILD/CMakeCache.txt" ] ||
    cmake -S . -B "$WINBUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/package/toolchain-mingw64.cmake" \
        -DQZ_WINLIBS="$LIBS" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$WINBUILD" --target quibberzap -j"$(nproc)"

# The folder as players get it, then the zip, made afresh so nothing stale stays in it.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/quibberzap"
cp "$WINBUILD/quibberzap.exe" "$stage/quibberzap/"
# Windows line ends, so that every text editor there shows the lines apart.
sed 's/$/\r/' tools/package/README.txt >"$stage/quibberzap/README.txt"
cp -r "$BUILD/bmp" "$BUILD/sound" "$stage/quibberzap/"
mkdir -p "$(dirname "$ZIP")"
rm -f "$ZIP"
(cd "$stage" && zip -qrX "$ZIP" quibberzap)
echo "wrote $ZIP"
