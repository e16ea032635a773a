#!/bin/sh
# Builds the Debian package dist/quibberzap_<version>_amd64.deb: a release build of the game and
# its files in build-deb/ (no tests), installed under /usr and packed by CPack, which computes
# the dependencies from the shared libraries the game links. lintian then looks it over.
set -e
cd "$(dirname "$0")/../.."

BUILD=build-deb
QZ_BUILD=$BUILD QZ_CMAKE_ARGS="-DQZ_TESTS=OFF -DCMAKE_BUILD_TYPE=Release" tools/setup.sh
rm -rf "$BUILD/cpack"
(cd "$BUILD" && cpack -G DEB -B "$PWD/cpack")
mkdir -p dist
for deb in "$BUILD"/cpack/quibberzap_*_amd64.deb; do
    mv "$deb" dist/
    echo "Wrote dist/$(basename "$deb")"
    # Errors fail the script; warnings are only shown.
    lintian --fail-on error "dist/$(basename "$deb")"
done
