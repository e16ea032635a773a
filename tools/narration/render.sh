#!/bin/bash
# Turns the narrator's lines into the game's Ogg Vorbis clips: flite speaks, sox shapes, oggenc encodes.
#
#   render.sh split LINES DIR          check LINES and write DIR/NAME.txt for each clip
#   render.sh clip TEXTFILE OUT SERIAL  speak one clip's text into OUT (.ogg)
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

split() {
    local lines=$1 dir=$2
    mkdir -p "$dir"
    local -a want got texts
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
        got+=("$name")
        texts+=("$text")
    done <"$lines"
    if [[ ${got[*]} != "${want[*]}" ]]; then
        echo "$lines: expected the ${#want[@]} clips ${want[*]} in this order, found ${got[*]}" >&2
        exit 1
    fi
    local i
    for i in "${!got[@]}"; do
        local file="$dir/${got[$i]}.txt"
        if [[ ! -f $file ]] || [[ $(<"$file") != "${texts[$i]}" ]]; then
            printf '%s\n' "${texts[$i]}" >"$file"
        fi
    done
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
*)
    echo "usage: $0 split LINES DIR | clip TEXTFILE OUT SERIAL" >&2
    exit 2
    ;;
esac
