#!/bin/sh
# Names a release of the web page from its content, in the folder the host serves.
#
#   tools/package/webrelease.sh FOLDER
#
# Hashes every file in FOLDER (its names and bytes), then writes release.js, which tells the page
# the release's name, its files and the sizes of the packed ones, and sw.js, the service worker
# that keeps those files: the same lines, then base/web/page/sw.js. A release whose content
# differs in any byte gets another name, so the browser's check of sw.js finds a new worker, which
# keeps the new files in a cache of that name, never beside the old ones.
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
WORKER=$HERE/../../base/web/page/sw.js
cd "$1"
rm -f release.js sw.js

files=$(find . -type f | sed 's|^\./||' | LC_ALL=C sort)
hash=$(for f in $files; do
    printf '%s\n' "$f"
    sha256sum <"$f"
done | sha256sum | cut -c1-16)

# Each file, as a quoted name, and for each packed one: its size and that of what it holds.
list="'./'"
packed=""
for f in $files release.js; do
    list="$list, '$f'"
done
for f in $files; do
    case $f in *.gz)
        [ -z "$packed" ] || packed="$packed, "
        packed="$packed'$f': [$(wc -c <"$f"), $(gzip -dc "$f" | wc -c)]"
        ;;
    esac
done

{
    echo "// This release of the page, named from its content by tools/package/webrelease.sh."
    echo "self.QZRELEASE = 'quibberzap-$hash';"
    echo "// The files it loads, the folder itself for index.html first."
    echo "self.QZFILES = [$list];"
    echo "// The packed files: their sizes as sent, and unpacked."
    echo "self.QZPACKED = {$packed};"
} >release.js
{
    cat release.js
    echo
    cat "$WORKER"
} >sw.js
echo "quibberzap-$hash"
