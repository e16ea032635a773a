#!/bin/sh
# Fails, naming the files, when any C++ source differs from what .clang-format makes of it.
# Run clang-format -i on the files it names to fix them.
cd "$(dirname "$0")/.."
bad=$(find base program scene minigame audio tools tests -name '*.cpp' -o -name '*.h' | sort |
    while read -r f; do
        clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"
    done)
[ -z "$bad" ] && exit 0
echo "not formatted by .clang-format:" $bad >&2
exit 1
