#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages TALVEK needs to build, test and run. Run as root.
set -euo pipefail
paquetes=(
  g++ cmake ninja-build pkgconf
  qt6-base-dev qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libqt6svg6 libgl-dev libsqlite3-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libnlopt-cxx-dev
  dpkg-dev lintian desktop-file-utils appstream
  libxcb1-dev
  python3
  xvfb xauth xdotool x11-apps imagemagick fonts-dejavu-core sqlite3
  libpq-dev postgresql-15
)
faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi
