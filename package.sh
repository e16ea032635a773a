#!/bin/sh
# Builds what players install, into dist/: the Debian package and the Windows zip. Like the
# README's commands it installs what it needs first. Run again, it rebuilds only what changed.
# A packaging script not yet in this tree is passed over.
set -e
cd "$(dirname "$0")"
for script in tools/package/deb.sh tools/package/win64.sh; do
    if [ -x "$script" ]; then
        "$script"
    else
        echo "package.sh: no $script, skipped"
    fi
done
