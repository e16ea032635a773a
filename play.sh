#!/bin/sh
# Installs what the game needs, builds it with its pictures and sounds if needed (not its tests),
# then plays it. Esc quits.
#   ./play.sh --web [port]   builds the web zip, serves it on 127.0.0.1 and prints the address
set -e
cd "$(dirname "$0")"
if [ "$1" = "--web" ]; then
    port=${2:-8000}
    tools/package/web.sh
    site=$(mktemp -d)
    trap 'rm -rf "$site"' EXIT
    unzip -q dist/quibberzap-web.zip -d "$site"
    echo "QUIBBERZAP plays at http://127.0.0.1:$port/ (Ctrl+C stops serving)"
    cd "$site"
    python3 -m http.server "$port" --bind 127.0.0.1
    exit 0
fi
tools/setup.sh game
echo "== Playing: Esc quits"
cd "${QZ_BUILD:-build}"
exec ./quibberzap
