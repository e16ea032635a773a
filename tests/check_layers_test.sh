#!/bin/sh
# tools/check_layers.sh passes this tree, and fails a copy of it with one include planted from a
# layer above, for each case of the table; a legal include across layers passes.
root=$(cd "$(dirname "$0")/.." && pwd)
check=$root/tools/check_layers.sh
"$check" "$root" || { echo "FAIL: the tree itself breaks its layers"; exit 1; }

failed=0
# file to plant in | header it includes | the check must: pass or fail
while read -r file header want; do
    copy=$(mktemp -d)
    cp -r "$root/audio" "$root/base" "$root/scene" "$root/minigame" "$root/program" "$copy/"
    sed -i "1a #include \"$header\"" "$copy/$file"
    if "$check" "$copy" 2>"$copy/said"; then got=pass; else got=fail; fi
    if [ "$got" != "$want" ]; then
        echo "FAIL: $file including $header: the check said $got, expected $want"
        failed=1
    elif [ "$want" = fail ] && ! grep -q "^$file:2: .*$header" "$copy/said"; then
        echo "FAIL: $file including $header: not named as such:"; cat "$copy/said"
        failed=1
    fi
    rm -rf "$copy"
done <<'TABLE'
base/loop.cpp scene/endseq.h fail
base/web/wcaptions.cpp scene/captions.h fail
base/screen.h minigame/game.h fail
base/datafolder.h program/startup.h fail
audio/sound.cpp base/layout.h fail
scene/ads.cpp program/startup.h fail
minigame/game.cpp scene/endseq.h pass
program/main.cpp scene/ads.h pass
base/loop.cpp audio/sound.h pass
TABLE
exit $failed
