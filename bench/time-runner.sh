#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the headless runner over one simulated day (432,000 scans) per
# exercise and prints scans per second. Usage: bench/time-runner.sh [exercise...]
set -euo pipefail
cd "$(dirname "$0")/.."
sim=build/talvek-sim
[ -x "$sim" ] || { echo "build first: cmake --build build" >&2; exit 1; }
ejercicios=("$@")
[ ${#ejercicios[@]} -gt 0 ] || ejercicios=(1 2 3 4 5 6)
for n in "${ejercicios[@]}"; do
  "$sim" --exercise "$n" --seconds 1 >/dev/null 2>&1 || { echo "exercise $n: not available"; continue; }
  mejor=""
  for _ in 1 2 3 4 5; do
    ini=$(date +%s.%N)
    "$sim" --exercise "$n" --seconds 86400 >/dev/null
    fin=$(date +%s.%N)
    mejor=$(awk -v a="$ini" -v b="$fin" -v m="$mejor" 'BEGIN { t = b - a; print (m == "" || t < m) ? t : m }')
  done
  awk -v n="$n" -v t="$mejor" 'BEGIN { printf "exercise %s: best of 5 %.3f s, %.0f scans per second\n", n, t, 432000 / t }' 
done
