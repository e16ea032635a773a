#!/bin/sh
# Cross-builds the libraries the Windows game links, static, for x86_64-w64-mingw32, from
# Debian's own source packages: Allegro 4 and the decoders' libraries with theirs.
#
# Each library goes to $QZ_CACHE/<package>-<Debian version>/ (QZ_CACHE defaults to
# ~/.cache/quibberzap) and is reused while Debian's version, the libraries it was built against,
# this script, the toolchain file and our patches stay the same, so a second run only looks.
# Prints those folders, ;-separated, on its last line: the game's cross-build takes them as
# QZ_WINLIBS. Each build's output goes to <folder>.log and is shown only when it fails.
#
# Needs the mingw-w64 compilers, cmake, make and dpkg-dev (tools/package/win64.sh installs them).
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
TOOLCHAIN=$HERE/toolchain-mingw64.cmake
CACHE=${QZ_CACHE:-$HOME/.cache/quibberzap}
SOURCES=$CACHE/src
JOBS=$(nproc)
HOST=x86_64-w64-mingw32
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

say() { echo "winlibs: $*" >&2; }

# apt-get source needs deb-src entries. Ours mirror the binary entries of the system's own
# .sources and .list files, so they name no server of their own; written once, left in place.
enable_deb_src() {
    if grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
        return
    fi
    say "enabling Debian source packages"
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb/ && !/(^|\n)Enabled: *no/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
            "$f" >>"$tmp"
    done
    if [ -s "$tmp" ]; then
        $SUDO cp "$tmp" /etc/apt/sources.list.d/quibberzap-src.sources
    fi
    : >"$tmp"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$tmp"
    done
    if [ -s "$tmp" ]; then
        $SUDO cp "$tmp" /etc/apt/sources.list.d/quibberzap-src.list
    fi
    rm -f "$tmp"
    $SUDO chmod 644 /etc/apt/sources.list.d/quibberzap-src.* 2>/dev/null || true
    $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
}

# "<package>_<version>" of the source package apt would fetch, as in its .dsc's name.
source_id() {
    apt-get source --print-uris "$1" 2>/dev/null | sed -n "s/^'[^']*' \\([^ ]*\\)\\.dsc .*/\\1/p" | head -1
}

# Downloads the source package into $SOURCES and unpacks it with Debian's patches into $2.
# Where the Debian part is not served (Allegro's), the upstream tarball alone is unpacked.
unpack_source() {
    id=$1 dir=$2
    pkg=${id%%_*} upver=${id#*_}
    upver=${upver%-*}
    mkdir -p "$SOURCES"
    if ! ls "$SOURCES/${pkg}_${upver}".orig.tar.* >/dev/null 2>&1 || [ ! -f "$SOURCES/$id.dsc" ]; then
        say "fetching $id"
        # apt fails the whole fetch when one file is missing, after fetching the others.
        (cd "$SOURCES" && apt-get source --download-only "$pkg" >/dev/null 2>&1) || true
    fi
    orig=$(ls "$SOURCES/${pkg}_${upver}".orig.tar.* 2>/dev/null | head -1)
    [ -n "$orig" ] || {
        say "no source tarball for $id"
        exit 1
    }
    if ls "$SOURCES/$id".debian.tar.* >/dev/null 2>&1; then
        dpkg-source --no-check -x "$SOURCES/$id.dsc" "$dir" >/dev/null
    else
        mkdir -p "$dir"
        tar -xf "$orig" -C "$dir" --strip-components=1
    fi
}

# Configure, build and install with the library's own CMake and our toolchain.
cmake_build() {
    src=$1 prefix=$2 deps=$3
    shift 3
    # set -e does not reach into a function called from an if, hence the chain.
    cmake -S "$src" -B "$src/qz-build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DQZ_WINLIBS="$deps" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_TESTING=OFF "$@" &&
        cmake --build "$src/qz-build" -j"$JOBS" &&
        cmake --install "$src/qz-build"
}

build_allegro4_4() {
    cmake_build "$1" "$2" "$3" -DSHARED=OFF -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF \
        -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF -DWANT_EXAMPLES=OFF -DWANT_TOOLS=OFF \
        -DWANT_TESTS=OFF -DWANT_DOCS=OFF
}

build_libogg() { cmake_build "$1" "$2" "$3" -DINSTALL_DOCS=OFF; }

build_libvorbis() { cmake_build "$1" "$2" "$3"; }

build_flac() {
    cmake_build "$1" "$2" "$3" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF
}

# Opus's release tarball lacks files its CMake build includes; its autotools build is whole.
# Its configure adds _FORTIFY_SOURCE unless the flag is already set, and the checked copies that
# asks for (__memcpy_chk) live in libssp, which the game does not link: set to 0, it adds none.
build_opus() {
    (cd "$1" && PKG_CONFIG_LIBDIR=/nonexistent ./configure --host=$HOST CC=$HOST-gcc-posix \
        CPPFLAGS=-D_FORTIFY_SOURCE=0 \
        --prefix="$2" --disable-shared --enable-static --disable-extra-programs --disable-doc \
        --disable-stack-protector && make -j"$JOBS" && make install)
}

# libsndfile reads Ogg Vorbis only when FLAC and Opus are there too; MPEG is not wanted.
# FLAC's headers declare its functions as imported from a DLL unless told it is linked static.
build_libsndfile() {
    cmake_build "$1" "$2" "$3" -DCMAKE_C_FLAGS=-DFLAC__NO_DLL -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
        -DBUILD_EXAMPLES=OFF -DENABLE_CPACK=OFF -DENABLE_PACKAGE_CONFIG=ON \
        -DINSTALL_PKGCONFIG_MODULE=ON -DCMAKE_DISABLE_FIND_PACKAGE_Speex=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON
}

# libopenmpt only renders modules here: no codecs, players or tests.
build_libopenmpt() {
    (cd "$1" && PKG_CONFIG_LIBDIR=/nonexistent ./configure --host=$HOST \
        CC=$HOST-gcc-posix CXX=$HOST-g++-posix --prefix="$2" --disable-shared --enable-static \
        --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
        --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
        --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile \
        --without-flac && make -j"$JOBS" && make install)
}

# Builds one source package unless its folder is already there for the same dependencies.
# $1: source package, the rest: the source packages it links. Sets $prefix_of_<package>.
lib() {
    pkg=$1
    shift
    deps=""
    for d in "$@"; do
        eval "dprefix=\$prefix_of_$(echo "$d" | tr .- __)"
        deps="${deps:+$deps;}$dprefix"
    done
    id=$(source_id "$pkg")
    [ -n "$id" ] || {
        say "apt has no source package $pkg"
        exit 1
    }
    prefix=$CACHE/$(echo "$id" | tr _ -)
    eval "prefix_of_$(echo "$pkg" | tr .- __)=\$prefix"
    ALL="${ALL:+$ALL;}$prefix"
    # Our own fixes to a library sit beside this script as <package>-*.patch. A change to
    # them, to this script's build options or to the toolchain builds the library again.
    patches=$(ls "$HERE/$pkg"-*.patch 2>/dev/null || true)
    stamp="$deps $(cat "$0" "$TOOLCHAIN" $patches | md5sum | cut -c1-32)"
    if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$stamp" ]; then
        return
    fi
    say "building $id"
    start=$(date +%s)
    work=$(mktemp -d)
    rm -rf "$prefix"
    unpack_source "$id" "$work/src"
    for p in $patches; do
        patch -d "$work/src" -p1 -s <"$p"
    done
    if ! "build_$(echo "$pkg" | tr .- __)" "$work/src" "$prefix" "$deps" >"$prefix.log" 2>&1; then
        tail -n 40 "$prefix.log" >&2
        say "building $id failed; the whole log is $prefix.log"
        rm -rf "$work" "$prefix"
        exit 1
    fi
    rm -rf "$work"
    echo "$stamp" >"$prefix/.built"
    say "built $id in $(($(date +%s) - start)) s"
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
echo "$ALL"
