#!/bin/sh
# Cross-builds the libraries the Windows game links, static, for x86_64-w64-mingw32, from
# Debian's own source packages: Allegro 4, the decoders' libraries with theirs, and OpenAL Soft.
#
# Each library goes to $QZ_CACHE/<package>-<Debian version>/ (QZ_CACHE defaults to
# ~/.cache/quibberzap) and is reused while Debian's version, the libraries it was built against,
# these scripts, the toolchain file, the compiler and our patches stay the same, so a second run
# only looks.
# Prints those folders, ;-separated, on its last line: the game's cross-build takes them as
# QZ_WINLIBS. Each build's output goes to <folder>.log and is shown only when it fails.
#
# Needs the mingw-w64 compilers, cmake, make and dpkg-dev (tools/package/win64.sh installs them).
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
TOOLCHAIN=$HERE/toolchain-mingw64.cmake
CACHE=${QZ_CACHE:-$HOME/.cache/quibberzap}
PREFIXES=$CACHE
LIBS_NAME=winlibs
LIBS_VAR=QZ_WINLIBS
JOBS=$(nproc)
HOST=x86_64-w64-mingw32
TOOLS=$($HOST-gcc-posix --version 2>/dev/null | head -1)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
. "$HERE/libs.sh"

# The zip is kept small: every library's functions and data sit in sections of their own, so
# that the game's link drops what it never calls, and the decoders, which run once a sound at
# load or render a module a few times a second, are built for size (MinSizeRel, -Os). The mixer
# (OpenAL Soft) and Allegro stay built for speed.
SECTIONS="-ffunction-sections -fdata-sections"
export CFLAGS="$SECTIONS" CXXFLAGS="$SECTIONS"
SMALL=-DCMAKE_BUILD_TYPE=MinSizeRel

build_allegro4_4() {
    cmake_build "$1" "$2" "$3" -DSHARED=OFF -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF \
        -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF -DWANT_EXAMPLES=OFF -DWANT_TOOLS=OFF \
        -DWANT_TESTS=OFF -DWANT_DOCS=OFF
}

build_libogg() { cmake_build "$1" "$2" "$3" $SMALL -DINSTALL_DOCS=OFF; }

build_libvorbis() { cmake_build "$1" "$2" "$3" $SMALL; }

build_flac() {
    cmake_build "$1" "$2" "$3" $SMALL -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF
}

# Opus's release tarball lacks files its CMake build includes; its autotools build is whole.
# Its configure adds _FORTIFY_SOURCE unless the flag is already set, and the checked copies that
# asks for (__memcpy_chk) live in libssp, which the game does not link: set to 0, it adds none.
build_opus() {
    (cd "$1" && PKG_CONFIG_LIBDIR=/nonexistent ./configure --host=$HOST CC=$HOST-gcc-posix \
        CPPFLAGS=-D_FORTIFY_SOURCE=0 CFLAGS="-Os $SECTIONS" \
        --prefix="$2" --disable-shared --enable-static --disable-extra-programs --disable-doc \
        --disable-stack-protector && make -j"$JOBS" && make install)
}

# libsndfile reads Ogg Vorbis only when FLAC and Opus are there too; MPEG is not wanted.
# FLAC's headers declare its functions as imported from a DLL unless told it is linked static.
build_libsndfile() {
    cmake_build "$1" "$2" "$3" $SMALL -DCMAKE_C_FLAGS="$SECTIONS -DFLAC__NO_DLL" \
        -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
        -DBUILD_EXAMPLES=OFF -DENABLE_CPACK=OFF -DENABLE_PACKAGE_CONFIG=ON \
        -DINSTALL_PKGCONFIG_MODULE=ON -DCMAKE_DISABLE_FIND_PACKAGE_Speex=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON
}

# libopenmpt only renders modules here: no codecs, players or tests.
build_libopenmpt() {
    (cd "$1" && PKG_CONFIG_LIBDIR=/nonexistent ./configure --host=$HOST \
        CC=$HOST-gcc-posix CXX=$HOST-g++-posix CFLAGS="-Os $SECTIONS" CXXFLAGS="-Os $SECTIONS" \
        --prefix="$2" --disable-shared --enable-static --disable-openmpt123 --disable-examples \
        --disable-tests --disable-doxygen-doc \
        --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
        --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile \
        --without-flac && make -j"$JOBS" && make install)
}

# OpenAL Soft with the Windows outputs only (WASAPI, then DirectSound, then WinMM), none of its
# programs or data files, and no EAX or built-in HRTF tables, which the game never uses.
build_openal_soft() {
    cmake_build "$1" "$2" "$3" -DLIBTYPE=STATIC -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF \
        -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF \
        -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_INSTALL_EXAMPLES=OFF \
        -DALSOFT_INSTALL_UTILS=OFF -DALSOFT_UPDATE_BUILD_VERSION=OFF -DALSOFT_EAX=OFF \
        -DALSOFT_EMBED_HRTF_DATA=OFF -DALSOFT_BACKEND_WAVE=OFF -DALSOFT_REQUIRE_WASAPI=ON \
        -DALSOFT_REQUIRE_DSOUND=ON -DALSOFT_REQUIRE_WINMM=ON
}

enable_deb_src
[ -n "$(source_id libogg)" ] || $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq

ALL=""
lib allegro4.4
lib libogg
lib libvorbis libogg
lib flac libogg
lib opus
lib libsndfile libogg libvorbis flac opus
lib libopenmpt
# Debian 12's source of OpenAL Soft is no longer served; Debian 13's is.
from_release trixie
lib openal-soft
from_release
echo "$ALL"
