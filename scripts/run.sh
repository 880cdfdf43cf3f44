#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what TALVEK needs, builds it and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
# The database file is made once, at installation: talvek-initdb draws the
# password and the master password and shows them this one time.
if [ ! -e build/historia.mdb ]; then
  build/talvek-initdb build/historia.mdb
fi
exec build/talvek "$@"
