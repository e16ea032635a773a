#!/bin/bash
# Turns the narrator's lines into the game's Ogg Vorbis clips: flite speaks, sox shapes, oggenc encodes.
# The same lines, as written, are the game's captions.
#
#   render.sh split LINES DIR          check LINES and write DIR/NAME.txt for each clip
#   render.sh clip TEXTFILE OUT SERIAL  speak one clip's text into OUT (.ogg)
#   render.sh table LINES OUT           check LINES and write the captions' table, C++, into OUT
#
# The split step rewrites a clip's text file only when its text changed, so the build remakes only
# the clips whose lines were edited.
set -euo pipefail

# The order the game numbers its narration clips in: clip n is the n-th name here, counting from 0.
clip_names() {
    local i
    for i in $(seq 1 22); do echo "speech$i"; done
    for i in $(seq 1 5); do echo "die$i"; done
    for i in $(seq 1 5); do echo "backin$i"; done
}

# Reads LINES into the arrays `names` and `texts`, in order, or stops naming what is wrong.
read_lines() {
    local lines=$1 LC_ALL=C
    local -a want got
    mapfile -t want < <(clip_names)
    local name text row=0
    while IFS= read -r raw || [[ -n $raw ]]; do
        row=$((row + 1))
        if [[ $raw != *$'\t'* ]]; then
            echo "$lines:$row: expected NAME<TAB>TEXT" >&2
            exit 1
        fi
        name=${raw%%$'\t'*}
        text=${raw#*$'\t'}
        if [[ -z ${text//[[:space:]]/} ]]; then
            echo "$lines:$row: $name has no text" >&2
            exit 1
        fi
        # The captions draw the lines in the game's 8x8 font, which has printable ASCII.
        if [[ $text == *[!\ -~]* ]]; then
            echo "$lines:$row: $name has a character other than printable ASCII" >&2
            exit 1
        fi
        got+=("$name")
        texts+=("$text")
    done <"$lines"
    if [[ ${got[*]} != "${want[*]}" ]]; then
        echo "$lines: expected the ${#want[@]} clips ${want[*]} in this order, found ${got[*]}" >&2
        exit 1
    fi
    names=("${got[@]}")
}

split() {
    local lines=$1 dir=$2
    mkdir -p "$dir"
    local -a names texts
    read_lines "$lines"
    local i
    for i in "${!names[@]}"; do
        local file="$dir/${names[$i]}.txt"
        if [[ ! -f $file ]] || [[ $(<"$file") != "${texts[$i]}" ]]; then
            printf '%s\n' "${texts[$i]}" >"$file"
        fi
    done
}

# The table is written whole and then moved into place, so a failed run leaves none behind.
table() {
    local lines=$1 out=$2
    local -a names texts
    read_lines "$lines"
    mkdir -p "$(dirname "$out")"
    {
        echo "// The captions: the narrator's lines as spoken, made by the build from lines.txt."
        echo '#include "scene/captions.h"'
        echo
        echo "const char *const captiontext[] = {"
        local i text
        for i in "${!names[@]}"; do
            text=${texts[$i]//\\/\\\\}
            text=${text//\"/\\\"}
            printf '    "%s", // %d: %s\n' "$text" "$i" "${names[$i]}"
        done
        echo "};"
        echo "static_assert(sizeof(captiontext) / sizeof(captiontext[0]) == NARRATIONCOUNT);"
    } >"$out.part"
    mv "$out.part" "$out"
}

clip() {
    local textfile=$1 out=$2 serial=$3
    # Global, so the exit trap still sees it after this function has returned.
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT

    # rms, the deeper of flite's American men, came out the clearest and least buzzy of the
    # voices on hand; pitch and tempo are left alone because every resampling trick we tried
    # smeared his consonants.
    flite -voice rms -f "$textfile" -o "$tmp/raw.wav"

    # Warmth below, a little presence on top, gentle levelling so the quiet words carry over the
    # music, and a small dry room rather than a cathedral. Silence is trimmed before the room so
    # its short tail survives, and trimmed again after so the clip ends with his last word.
    sox -R "$tmp/raw.wav" -b 16 "$tmp/voice.wav" \
        silence 1 0.02 -50d reverse silence 1 0.02 -50d reverse \
        highpass 70 bass +3 140 equalizer 3200 1.2q +2 \
        compand 0.01,0.25 -60,-60,-30,-18,0,-8 -3 \
        pad 0 0.25 reverb 6 50 25 100 0 \
        reverse silence 1 0.01 -55d reverse \
        norm -3

    # A fixed stream serial keeps the bytes the same from one build to the next.
    oggenc -Q -q 4 --serial "$serial" -o "$out.part" "$tmp/voice.wav"
    mv "$out.part" "$out"
}

case ${1:-} in
split) split "$2" "$3" ;;
clip) clip "$2" "$3" "$4" ;;
table) table "$2" "$3" ;;
*)
    echo "usage: $0 split LINES DIR | clip TEXTFILE OUT SERIAL | table LINES OUT" >&2
    exit 2
    ;;
esac
