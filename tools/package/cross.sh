# What the scripts that cross-build and pack the game (win64.sh, web.sh) share. Sourced, not run,
# from the repository's top folder.

# Reads the scripts' arguments, [-n] [zip]. Sets SETUP, empty for -n, which skips tools/setup.sh,
# and ZIP, the zip's absolute path: $DEFAULTZIP unless one is named.
cross_options() {
    SETUP=yes
    if [ "$1" = "-n" ]; then
        SETUP=""
        shift
    fi
    ZIP=${1:-$DEFAULTZIP}
    case $ZIP in /*) ;; *) ZIP=$PWD/$ZIP ;; esac
}

# Builds the game in the cross-build tree $1, configured with the toolchain file $2 and the
# library folders $4 (;-separated) in the toolchain's variable $3; further arguments go to the
# first configuration. A tree configured against other library folders, or before a library
# was built again, would keep what it found then in its cache, so it is made afresh.
cross_build() {
    tree=$1 toolchain=$2 var=$3 libs=$4
    shift 4
    if [ -f "$tree/CMakeCache.txt" ]; then
        stale=$(echo "$libs" | tr ';' '\n' | while read -r dir; do
            if [ "$dir" -nt "$tree/CMakeCache.txt" ]; then echo "$dir"; fi
        done)
        if [ -n "$stale" ] || ! grep -qxF "$var:STRING=$libs" "$tree/CMakeCache.txt"; then
            rm -rf "$tree"
        fi
    fi
    [ -f "$tree/CMakeCache.txt" ] ||
        cmake -S . -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -D"$var=$libs" \
            -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$tree" --target quibberzap -j"$(nproc)"
}

# Zips what the folder $1 holds ($2 and on: what of it) into $ZIP, made afresh so nothing stale
# stays in it.
cross_zip() {
    stage=$1
    shift
    mkdir -p "$(dirname "$ZIP")"
    rm -f "$ZIP"
    (cd "$stage" && zip -qrX "$ZIP" "$@")
    echo "wrote $ZIP"
}
