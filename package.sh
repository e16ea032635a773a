#!/bin/sh
# Builds what players install, into dist/: the Debian package, the Windows zip and the web zip.
# Like the README's commands it installs what it needs first. Run again, it rebuilds only what changed.
# A packaging script not in this checkout is passed over.
set -e
cd "$(dirname "$0")"
for script in tools/package/deb.sh tools/package/win64.sh tools/package/web.sh; do
    if [ -x "$script" ]; then
        "$script"
    else
        echo "($script not here: skipped)"
    fi
done
