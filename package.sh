#!/bin/sh
# Builds what players install, into dist/: the Debian package and the Windows zip. Like the
# README's commands it installs what it needs first. Run again, it rebuilds only what changed.
set -e
cd "$(dirname "$0")"
tools/package/deb.sh
tools/package/win64.sh
