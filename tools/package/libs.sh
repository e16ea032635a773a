# The steps shared by the scripts that cross-build the game's libraries from Debian's own source
# packages (winlibs.sh for Windows, weblibs.sh for the browser). Sourced, not run. The sourcing
# script sets, before calling anything here:
#   LIBS_NAME  its name, for messages
#   HERE       its folder, where our patches (<package>-*.patch) sit beside it
#   TOOLCHAIN  the CMake toolchain file its libraries are built with
#   LIBS_VAR   the toolchain's variable that takes the folders of the libraries a build links
#   CACHE      the cache folder; sources are kept in $CACHE/src
#   PREFIXES   where each library's folder goes
#   TOOLS      text naming the compilers' versions: a new compiler builds everything again
#   JOBS, SUDO as the names say
# and defines build_<package> for every package it passes to lib.

SOURCES=$CACHE/src

say() { echo "$LIBS_NAME: $*" >&2; }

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

# Another Debian release's source packages, for a library whose source this release's server
# no longer holds (OpenAL Soft's): apt reads that release's source index into a folder of our
# own in $CACHE, through entries that mirror the system's binary ones, so the system's own apt
# setup is left alone. `from_release trixie` points the calls below at it; `from_release` with
# no release points them back at the system's.
APTCONF=""
from_release() {
    APTCONF=""
    [ -n "$1" ] || return 0
    dir=$CACHE/apt-$1
    APTCONF=$dir/apt.conf
    [ -f "$dir/ready" ] && return 0
    say "reading the source index of Debian $1"
    rm -rf "$dir"
    mkdir -p "$dir/parts" "$dir/lists/partial" "$dir/cache/archives/partial"
    here=$(. /etc/os-release && echo "$VERSION_CODENAME")
    # The entries whose suites hold this release's own name, with the other release in its place.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk -v here="$here" -v there="$1" 'BEGIN { RS = ""; ORS = "\n\n" }
            /(^|\n)Types:([^\n]*[ \t])?deb([ \t]|\n|$)/ && !/(^|\n)Enabled: *no/ &&
            $0 ~ ("(^|\n)Suites:([^\n]*[ \t])?" here "([ \t]|\n|$)") {
                sub(/Types:[^\n]*/, "Types: deb-src"); sub(/Suites:[^\n]*/, "Suites: " there); print }' \
            "$f" >>"$dir/parts/release.sources"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        if [ -f "$f" ]; then
            awk -v here="$here" -v there="$1" \
                '$1 == "deb" && $3 == here { $1 = "deb-src"; $3 = there; print }' "$f"
        fi
    done >"$dir/sources.list"
    cat >"$APTCONF" <<CONF
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/parts";
Dir::State::Lists "$dir/lists";
Dir::Cache "$dir/cache";
CONF
    APT_CONFIG=$APTCONF apt-get -o DPkg::Lock::Timeout=900 update -qq && touch "$dir/ready"
}

# apt-get for the release chosen by from_release.
apt_src() {
    if [ -n "$APTCONF" ]; then APT_CONFIG=$APTCONF apt-get "$@"; else apt-get "$@"; fi
}

# "<package>_<version>" of the source package apt would fetch, as in its .dsc's name.
source_id() {
    apt_src source --print-uris "$1" 2>/dev/null | sed -n "s/^'[^']*' \\([^ ]*\\)\\.dsc .*/\\1/p" | head -1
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
        (cd "$SOURCES" && apt_src source --download-only "$pkg" >/dev/null 2>&1) || true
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
    cmake -S "$src" -B "$src/qz-build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -D"$LIBS_VAR"="$deps" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_TESTING=OFF "$@" &&
        cmake --build "$src/qz-build" -j"$JOBS" &&
        cmake --install "$src/qz-build"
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
    prefix=$PREFIXES/$(echo "$id" | tr _ -)
    eval "prefix_of_$(echo "$pkg" | tr .- __)=\$prefix"
    ALL="${ALL:+$ALL;}$prefix"
    # Our own fixes to a library sit beside this script as <package>-*.patch. A change to
    # them, to the build script's options, to the toolchain or to $TOOLS (the compilers'
    # versions) builds the library again.
    patches=$(ls "$HERE/$pkg"-*.patch 2>/dev/null || true)
    stamp="$deps $( (cat "$0" "$HERE/libs.sh" "$TOOLCHAIN" $patches; echo "$TOOLS") | md5sum | cut -c1-32)"
    if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$stamp" ]; then
        return
    fi
    say "building $id"
    start=$(date +%s)
    work=$(mktemp -d)
    rm -rf "$prefix"
    mkdir -p "$PREFIXES"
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
