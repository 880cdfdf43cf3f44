#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds TALVEK as a packager does (the release preset: the desktop program
# included, no tests or benchmarks), makes the Debian package and checks it:
# lintian finds no error, the package holds the three programs, the desktop
# entry and the AppStream metainfo validate, and the unpacked programs run.
# Usage: scripts/check-package.sh [BUILD_DIR]   (default build-release)
# BUILD_DIR build-release (or any folder not yet configured) is configured
# with the release preset. A tree already configured, such as the normal
# build `build` (the dev preset: the same compiler flags as the release
# preset, plus tests and benchmarks, which the package does not hold), is
# packaged from its own objects; the release preset is then only
# configured, in a temporary folder, to check that it still configures.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-release}

if [ "$dir" != build-release ] && [ -f "$dir/CMakeCache.txt" ]; then
  grep -q '^CMAKE_BUILD_TYPE:STRING=RelWithDebInfo$' "$dir/CMakeCache.txt" &&
    grep -q '^TALVEK_GUI:BOOL=ON$' "$dir/CMakeCache.txt" ||
    { echo "check-package: $dir is not a RelWithDebInfo tree with the desktop program"; exit 1; }
  conf=$(mktemp -d)
  cmake --preset release -B "$conf" >/dev/null || { rm -rf "$conf"; echo "check-package: the release preset does not configure"; exit 1; }
  rm -rf "$conf"
else
  cmake --preset release -B "$dir" >/dev/null
fi
cmake --build "$dir" -j2
rm -f "$dir"/talvek_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
debs=("$dir"/talvek_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "check-package: no single talvek_*_amd64.deb in $dir"; exit 1; }
deb=${debs[0]}
echo "check-package: $deb"

falla() { echo "check-package: $*"; exit 1; }

# Tags overridden here, each for its reason:
#   initial-upload-closes-no-bugs  the package is built from this tree, not
#                                  uploaded to Debian: no bug to close.
lintian --fail-on error --suppress-tags initial-upload-closes-no-bugs "$deb" || falla "lintian found errors"

contenido=$(dpkg-deb -c "$deb")
for p in talvek talvek-sim talvek-initdb; do
  grep -Eq " \./usr/bin/$p\$" <<<"$contenido" || falla "the package lacks /usr/bin/$p"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
desktop-file-validate "$tmp/usr/share/applications/talvek.desktop" || falla "the desktop entry does not validate"
appstreamcli validate --no-net "$tmp"/usr/share/metainfo/*.metainfo.xml >"$tmp/appstream.log" 2>&1 ||
  { cat "$tmp/appstream.log"; falla "the metainfo does not validate"; }
for p in talvek-sim talvek-initdb; do
  "$tmp/usr/bin/$p" --version | grep -q "^$p [0-9]" || falla "$p --version of the package does not run"
done
# --version needs no display; the database search runs with it.
env -u DISPLAY -u WAYLAND_DISPLAY "$tmp/usr/bin/talvek" --version | grep -q '^talvek [0-9]' ||
  falla "talvek --version of the package does not run"
echo "check-package: ok"
