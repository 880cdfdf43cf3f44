#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what TALVEK needs, builds it and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
# The database file is made once, at installation: talvek-initdb draws the
# password and the master password and shows them this one time.
if [ ! -e build/historia.mdb ]; then
  build/talvek-initdb build/historia.mdb
fi
exec build/talvek "$@"
