#!/bin/sh
# Fails, naming each one, when a source includes a header from a layer above its own.
# The layers, from the ground up: audio/; base/ (the platform base); scene/ and minigame/ (the
# game, which read each other's flags); program/ (main and start-up). A folder may include its
# own layer and those below, never one above. docs/ARCHITECTURE.md explains why.
#
# Usage: tools/check_layers.sh [ROOT]   (ROOT: the source tree, by default this one)
cd "${1:-$(dirname "$0")/..}" || exit 2

# folder: the folders its files may include from
may_include() {
    case $1 in
    audio) echo "audio" ;;
    base) echo "audio base" ;;
    scene | minigame) echo "audio base minigame scene" ;;
    program) echo "audio base minigame scene program" ;;
    esac
}

bad=0
for layer in audio base scene minigame program; do
    allowed=$(may_include $layer)
    for f in $(find "$layer" -name '*.cpp' -o -name '*.h' | sort); do
        # Every quoted include's folder, with its line number: 12 scene
        out=$(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*/' "$f" |
            sed 's/^\([0-9]*\):[^"]*"\([^"/]*\)\/\([^"]*\)".*/\1 \2 \2\/\3/' |
            while read -r line folder header; do
                case " $allowed " in
                *" $folder "*) ;;
                *) echo "$f:$line: $layer/ may not include $header (it may include: $allowed)" ;;
                esac
            done)
        if [ -n "$out" ]; then
            echo "$out" >&2
            bad=1
        fi
    done
done
exit $bad
