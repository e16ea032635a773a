#!/bin/sh
# Cross-builds the libraries the browser game's decoders link, static, for WebAssembly with
# Debian's Emscripten, from Debian's own source packages: Ogg, Vorbis, FLAC and Opus under
# libsndfile, and libopenmpt. (Allegro 4 for the browser is built with the game's web drivers.)
#
# Each library goes to $QZ_CACHE/web/<package>-<Debian version>/ (QZ_CACHE defaults to
# ~/.cache/quibberzap) and is reused while Debian's version, the libraries it was built against,
# these scripts, the toolchain file, Emscripten and our patches stay the same, so a second run
# only looks. Prints those folders, ;-separated, on its last line: the game's web build takes
# them as QZ_WEBLIBS. Each build's output goes to <folder>.log and is shown only when it fails.
#
# Needs cmake, make, pkg-config and dpkg-dev; installs emscripten when it is missing.
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
TOOLCHAIN=$HERE/toolchain-emscripten.cmake
CACHE=${QZ_CACHE:-$HOME/.cache/quibberzap}
PREFIXES=$CACHE/web
LIBS_NAME=weblibs
LIBS_VAR=QZ_WEBLIBS
JOBS=$(nproc)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
command -v emcc >/dev/null || $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq emscripten
# A second run waits for the first (a test and the packaging may both want the libraries).
mkdir -p "$PREFIXES"
exec 9>"$PREFIXES/.lock"
flock 9
# Debian's node does not look in Debian's folder of JavaScript modules, which emcc needs.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
TOOLS=$(emcc --version | head -1)
# What the libraries built with their own configure scripts are compiled with: as the toolchain
# file's, and optimised as CMake's Release builds are.
WEBFLAGS="-O2 -fexceptions"
. "$HERE/libs.sh"

# A configure script run under Emscripten, building and installing static libraries only. The
# host is plain wasm32: the libraries' own config.sub are older than Emscripten's name.
configure_build() {
    src=$1 prefix=$2
    shift 2
    (cd "$src" && PKG_CONFIG_LIBDIR=/nonexistent CFLAGS="$WEBFLAGS" CXXFLAGS="$WEBFLAGS" \
        emconfigure ./configure --host=wasm32 --prefix="$prefix" \
        --disable-shared --enable-static "$@" && emmake make -j"$JOBS" && emmake make install)
}

build_libogg() { cmake_build "$1" "$2" "$3" -DINSTALL_DOCS=OFF; }

build_libvorbis() { cmake_build "$1" "$2" "$3"; }

build_flac() {
    cmake_build "$1" "$2" "$3" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF \
        -DWITH_ASM=OFF -DWITH_AVX=OFF -DWITH_FORTIFY_SOURCE=OFF
}

build_opus() {
    configure_build "$1" "$2" --disable-extra-programs --disable-doc --disable-asm \
        --disable-rtcd --disable-intrinsics --disable-stack-protector
}

# libsndfile reads Ogg Vorbis only when FLAC and Opus are there too; MPEG is not wanted.
build_libsndfile() {
    cmake_build "$1" "$2" "$3" -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
        -DBUILD_EXAMPLES=OFF -DENABLE_CPACK=OFF -DENABLE_PACKAGE_CONFIG=ON \
        -DINSTALL_PKGCONFIG_MODULE=ON -DCMAKE_DISABLE_FIND_PACKAGE_Speex=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON -DENABLE_ALSA=OFF
}

# libopenmpt only renders modules here: the library alone, no codecs, players or tests.
build_libopenmpt() {
    configure_build "$1" "$2" --disable-openmpt123 --disable-examples --disable-tests \
        --disable-doxygen-doc --without-zlib --without-mpg123 --without-ogg --without-vorbis \
        --without-vorbisfile --without-portaudio --without-portaudiocpp --without-pulseaudio \
        --without-sndfile --without-flac
}

enable_deb_src
[ -n "$(source_id libogg)" ] || $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq

ALL=""
lib libogg
lib libvorbis libogg
lib flac libogg
lib opus
lib libsndfile libogg libvorbis flac opus
lib libopenmpt
echo "$ALL"
