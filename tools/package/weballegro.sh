#!/bin/sh
# Cross-builds Allegro 4's portable core for WebAssembly with emcc, from Debian's source package
# (the upstream tarball, unchanged): the C drawing and blitting code, the colour converters and
# the Unix file helpers; no assembler, no X11, no threads. The game's own web drivers
# (base/web/) supply the system, screen, keyboard and timer.
#
# Goes to $QZ_CACHE/web/allegro4.4-<Debian version>/ (QZ_CACHE defaults to ~/.cache/quibberzap)
# with include/ and lib/liballeg.a, reused while Debian's version, this script and the compiler
# stay the same. Prints that folder on its last line. Needs emscripten and dpkg-dev.
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
TOOLCHAIN=$HERE/toolchain-emscripten.cmake
CACHE=${QZ_CACHE:-$HOME/.cache/quibberzap}
PREFIXES=$CACHE/web
LIBS_NAME=weballegro
LIBS_VAR=QZ_WEBLIBS
JOBS=$(nproc)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
TOOLS=$(emcc --version | head -1)
. "$HERE/libs.sh"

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

build_allegro4_4() {
    src=$1 prefix=$2
    write_config "$src"
    mkdir -p "$src/obj" "$prefix/lib"
    sources "$src" | (cd "$src" && xargs -P"$JOBS" -I{} sh -c \
        'emcc -O2 -DALLEGRO_SRC -Iinclude -w -c "{}" -o "obj/$(echo "{}" | tr / _).o"') &&
        emar rcs "$prefix/lib/liballeg.a" "$src"/obj/*.o &&
        cp -r "$src/include" "$prefix/"
}

enable_deb_src
[ -n "$(source_id allegro4.4)" ] || $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq

ALL=""
lib allegro4.4
echo "$ALL"
