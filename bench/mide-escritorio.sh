#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the desktop program from its start to the main menu on screen, and
# measures its resident memory with exercise 1 open, the LIC-1001 faceplate
# and the real-time graph shown. Runs on a private virtual display.
# Usage: bench/mide-escritorio.sh [runs]   (build first)
set -euo pipefail
cd "$(dirname "$0")/.."
programa=$(readlink -f build/talvek)
[ -x "$programa" ] || { echo "build first: cmake --build build" >&2; exit 1; }
veces=${1:-10}
d=150; while [ -e /tmp/.X11-unix/X$d ] || [ -e /tmp/.X$d-lock ]; do d=$((d+1)); done
tmp=$(mktemp -d); chmod 700 "$tmp"
Xvfb :$d -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
apid=""
trap '[ -n "$apid" ] && kill $apid 2>/dev/null; kill $xpid 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$d ] && break; sleep 0.1; done
export DISPLAY=:$d XDG_RUNTIME_DIR=$tmp QT_QPA_PLATFORM=xcb
ahora() { date +%s%N; }

tiempos=()
for _ in $(seq "$veces"); do
  t0=$(ahora)
  "$programa" >/dev/null 2>&1 & apid=$!
  until xdotool search --onlyvisible --name '^TALVEK$' >/dev/null 2>&1; do sleep 0.005; done
  t1=$(ahora)
  tiempos+=($(( (t1 - t0) / 1000000 )))
  kill $apid; wait $apid 2>/dev/null || true; apid=""
done
printf '%s\n' "${tiempos[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  printf "start to main menu shown: median %d ms, best %d ms, worst %d ms (%d runs)\n", v[int((NR + 1) / 2)], v[1], v[NR], NR }'

"$programa" >/dev/null 2>&1 & apid=$!
until xdotool search --onlyvisible --name '^TALVEK$' >/dev/null 2>&1; do sleep 0.05; done
menu=$(xdotool search --onlyvisible --name '^TALVEK$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$menu")"
rss() { awk '/VmRSS/ { print $2 / 1024 " MB" }' /proc/$apid/status; }
echo "main menu: $(rss)"
xdotool mousemove $((X + 70)) $((Y + 114)) click 1; sleep 1.5
ej1=$(xdotool search --onlyvisible --name '^TALVEK$' | grep -v "^$menu$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$ej1")"
sx=$X; sy=$((Y + HEIGHT - 522))
xdotool mousemove $((sx + 198)) $((sy + 81)) click 1; sleep 1       # LIC-1001 faceplate
xdotool mousemove $((sx + 300)) $((sy + 450)) click 1; sleep 10     # the strip chart: the graph
echo "exercise 1 + faceplate + graph, after 10 s: $(rss)"
