#!/bin/sh
# Cross-builds Allegro 4's portable core for WebAssembly with emcc, from Debian's source package
# (the upstream tarball, unchanged): the C drawing and blitting code and the colour converters,
# no assembler, no X11, no threads. The game's own web drivers (shell/web/) supply the system,
# screen, keyboard and timer.
#
# Goes to $QZ_CACHE/web/allegro4.4-<Debian version>/ (QZ_CACHE defaults to ~/.cache/quibberzap)
# with include/ and lib/liballeg.a, and is reused while Debian's version and this script stay the
# same. Prints that folder on its last line. Needs emscripten and dpkg-dev.
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
CACHE=${QZ_CACHE:-$HOME/.cache/quibberzap}
SOURCES=$CACHE/src
JOBS=$(nproc)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
# Debian's node does not search Debian's JavaScript modules by itself; emcc needs some of them.
export NODE_PATH=/usr/share/nodejs

say() { echo "weballegro: $*" >&2; }

# "<package>_<version>" of the source package apt would fetch, as in its .dsc's name.
source_id() {
    apt-get source --print-uris "$1" 2>/dev/null | sed -n "s/^'[^']*' \\([^ ]*\\)\\.dsc .*/\\1/p" | head -1
}

# Fetches the source package into $SOURCES and unpacks its upstream tarball alone into $2.
unpack_upstream() {
    id=$1 dir=$2
    pkg=${id%%_*} upver=${id#*_}
    upver=${upver%-*}
    mkdir -p "$SOURCES" "$dir"
    if ! ls "$SOURCES/${pkg}_${upver}".orig.tar.* >/dev/null 2>&1; then
        say "fetching $id"
        (cd "$SOURCES" && apt-get source --download-only "$pkg" >/dev/null 2>&1) || true
    fi
    orig=$(ls "$SOURCES/${pkg}_${upver}".orig.tar.* 2>/dev/null | head -1)
    [ -n "$orig" ] || {
        say "no source tarball for $id"
        exit 1
    }
    tar -xf "$orig" -C "$dir" --strip-components=1
}

# The two headers Allegro's configure step would write: a Unix-like platform with 8- to 32-bit
# colour and none of the Unix drivers.
write_config() {
    cat >"$1/include/allegro/platform/alplatf.h" <<'H'
#define ALLEGRO_UNIX
#define ALLEGRO_NO_ASM
#define ALLEGRO_USE_C
H
    cat >"$1/include/allegro/platform/alunixac.h" <<'H'
#define ALLEGRO_COLOR8
#define ALLEGRO_COLOR16
#define ALLEGRO_COLOR24
#define ALLEGRO_COLOR32
#define ALLEGRO_HAVE_DIRENT_H 1
#define ALLEGRO_HAVE_INTTYPES_H 1
#define ALLEGRO_HAVE_STDINT_H 1
#define ALLEGRO_HAVE_SYS_STAT_H 1
#define ALLEGRO_HAVE_SYS_TIME_H 1
#define ALLEGRO_HAVE_MEMCMP 1
#define ALLEGRO_HAVE_MKSTEMP 1
#define ALLEGRO_LITTLE_ENDIAN 1
#define ALLEGRO_USE_CONSTRUCTOR 1
#define RETSIGTYPE void
H
}

# The library's portable sources as its own CMake lists them, and of the Unix ones only its
# files and folders, which the browser's in-memory file system serves as POSIX would.
sources() {
    sed -n '/^set(ALLEGRO_SRC_FILES/,/)/p; /^set(ALLEGRO_SRC_C_FILES/,/)/p' "$1/cmake/FileList.cmake" |
        grep -o 'src/[^ ]*\.c'
    echo src/unix/ufile.c
}

build() {
    src=$1 prefix=$2
    write_config "$src"
    mkdir -p "$src/obj" "$prefix/lib"
    sources "$src" | (cd "$src" && xargs -P"$JOBS" -I{} sh -c \
        'emcc -O2 -DALLEGRO_SRC -Iinclude -w -c "{}" -o "obj/$(echo "{}" | tr / _).o"') &&
        emar rcs "$prefix/lib/liballeg.a" "$src"/obj/*.o &&
        cp -r "$src/include" "$prefix/"
}

id=$(source_id allegro4.4)
[ -n "$id" ] || {
    # winlibs.sh knows how to turn Debian's source packages on.
    say "no source package in apt's lists: run tools/package/winlibs.sh once first"
    exit 1
}
[ -n "$id" ] || {
    say "apt has no source package allegro4.4"
    exit 1
}
prefix=$CACHE/web/$(echo "$id" | tr _ -)
stamp=$(cat "$0" | md5sum | cut -c1-32)
if [ ! -f "$prefix/.built" ] || [ "$(cat "$prefix/.built")" != "$stamp" ]; then
    say "building $id"
    start=$(date +%s)
    work=$(mktemp -d)
    rm -rf "$prefix"
    mkdir -p "$CACHE/web"
    unpack_upstream "$id" "$work/src"
    if ! build "$work/src" "$prefix" >"$prefix.log" 2>&1; then
        tail -n 40 "$prefix.log" >&2
        say "building $id failed; the whole log is $prefix.log"
        rm -rf "$work" "$prefix"
        exit 1
    fi
    rm -rf "$work"
    echo "$stamp" >"$prefix/.built"
    say "built $id in $(($(date +%s) - start)) s"
fi
echo "$prefix"
