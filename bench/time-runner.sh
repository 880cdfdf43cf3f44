#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the headless runner over one simulated day (432,000 scans) per
# exercise, writing its CSV to /dev/null, and prints the best of five by CPU
# time (user + system: on a machine shared with other work the wall clock
# says little) with scans per second.
# Usage: bench/time-runner.sh [exercise...]   (TALVEK_SIM: another talvek-sim)
set -euo pipefail
cd "$(dirname "$0")/.."
sim=${TALVEK_SIM:-build/talvek-sim}
[ -x "$sim" ] || { echo "build first: cmake --build build" >&2; exit 1; }
ejercicios=("$@")
[ ${#ejercicios[@]} -gt 0 ] || ejercicios=(1 2 3 4 5 6)
TIMEFORMAT='%U %S'
for n in "${ejercicios[@]}"; do
  "$sim" --exercise "$n" --seconds 1 >/dev/null 2>&1 || { echo "exercise $n: not available"; continue; }
  mejor=""
  for _ in 1 2 3 4 5; do
    cpu=$({ time "$sim" --exercise "$n" --seconds 86400 >/dev/null; } 2>&1)
    mejor=$(awk -v c="$cpu" -v m="$mejor" 'BEGIN { split(c, p, " "); t = p[1] + p[2]; print (m == "" || t < m) ? t : m }')
  done
  awk -v n="$n" -v t="$mejor" 'BEGIN { printf "exercise %s: best of 5 %.3f s CPU, %.3g scans per second\n", n, t, 432000 / t }'
done
