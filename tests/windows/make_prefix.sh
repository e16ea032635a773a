#!/bin/sh
# Makes the Wine prefix that the Windows tests share, once for the build tree:
#
#   tests/windows/make_prefix.sh <prefix>
#
# wineboot returns before Wine's server has written the registry out, so the prefix counts as
# made only once the server has ended; a mark left then lets later runs keep it. A prefix without
# the mark of these settings, left by a run cut short or made by an older script, is made again
# from nothing.
set -e
prefix=$1
mark=$prefix/.qz-ready-gdi
[ -f "$mark" ] && exit 0
rm -rf "$prefix"
mkdir -p "$prefix"
# No display: Wine makes the prefix without asking to install its .NET and HTML engines.
export WINEPREFIX="$prefix" WINEDEBUG=-all DISPLAY=
/usr/lib/wine/wine64 wineboot -i
# DirectDraw drawn by GDI rather than through OpenGL, which on Xvfb is Mesa's software renderer.
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Direct3D' /v renderer /d gdi /f >/dev/null
/usr/lib/wine/wineserver -w
touch "$mark"
