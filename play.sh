#!/bin/sh
# Builds the game with its pictures and sounds if needed, then plays it. Esc quits.
set -e
cd "$(dirname "$0")"
tools/setup.sh
cd "${QZ_BUILD:-build}"
exec ./quibberzap
