#!/usr/bin/env bash
# Installs what TALVEK needs, builds it and starts it.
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
# Until the desktop screens exist this starts the headless runner on the
# level exercise: one minute of simulated time, with LIC-1001 put in
# automatic after two seconds, recorded into the history file.
exec build/talvek-sim --exercise 1 --seconds 60 --scenario examples/nivel-automatico.txt \
  --history build/historia.mdb "$@"
