#!/usr/bin/env bash
# End to end, as a person would: start the real program on a private
# virtual display and open exercises 4, 5 and 6 in turn from the main menu.
# In each, drive one control action and check on screen that it took:
# a process flow typed in the heat exchanger (the twin flow box follows),
# "Iniciar proceso" in the reactor (the step caption changes), the loop
# switch in the comparison (the switch drawing opens). Each exercise is
# left through its "Salir" button.
# Usage: e2e_intercambiador_reactor.sh path/to/talvek
set -euo pipefail
# Inherited descriptors (a build lock, a test runner's pipes) must not stay
# open in the X server, which may outlive this script if it is killed.
for fd in /proc/$$/fd/*; do
  fd=${fd##*/}
  [ "$fd" -gt 2 ] 2>/dev/null && eval "exec $fd>&-" 2>/dev/null || true
done
origen=$(readlink -f "$1")
im=/usr/bin  # ImageMagick's tools (another `convert` may come first on PATH)
for h in Xvfb xdotool "$im/import" "$im/convert" "$im/compare"; do
  command -v "$h" >/dev/null || { echo "e2e: $h is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

d=140; while [ -e /tmp/.X11-unix/X$d ] || [ -e /tmp/.X$d-lock ]; do d=$((d+1)); done
tmp=$(mktemp -d); chmod 700 "$tmp"
# The program reads historia.mdb beside itself: run a copy in the private
# directory, with a history file of its own made as the installer does.
mkdir "$tmp/bin"
cp "$origen" "$tmp/bin/talvek"
programa=$tmp/bin/talvek
"$(dirname "$origen")/talvek-initdb" "$tmp/bin/historia.mdb" --password e2e-clv --master-password Clave >/dev/null
Xvfb :$d -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 & xpid=$!
apid=""
fin() {
  [ -n "$apid" ] && kill "$apid" 2>/dev/null
  kill "$xpid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap fin EXIT
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$d ] && break; sleep 0.1; done
export DISPLAY=:$d XDG_RUNTIME_DIR=$tmp QT_QPA_PLATFORM=xcb
# A sanitizer build reports leaks at exit; those of system libraries are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(readlink -f "$0")")/lsan-sistema.supp"

falla() {
  echo "e2e: $*"
  "$im/import" -window root "$tmp/fallo.png" 2>/dev/null && cp "$tmp/fallo.png" "${TMPDIR:-/tmp}/talvek-e2e-fallo.png" &&
    echo "e2e: screenshot in ${TMPDIR:-/tmp}/talvek-e2e-fallo.png"
  echo "--- program output"; cat "$tmp/app.log"
  exit 1
}
ventanas() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
espera_ventana() {  # name, how many
  for _ in $(seq 150); do
    [ "$(ventanas "$1" | wc -l)" -ge "$2" ] && return 0
    sleep 0.1
  done
  falla "no window '$1' appeared"
}
geometria() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
pulsa() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
# A crop of the screen: width height x y, into a file.
recorte() { "$im/import" -window root -crop "${1}x${2}+${3}+${4}" "$5"; }
distinto() {  # two crops differ
  local n
  n=$("$im/compare" -metric AE "$1" "$2" null: 2>&1 || true)
  [ "${n%% *}" -gt 0 ] 2>/dev/null
}

"$programa" >"$tmp/app.log" 2>&1 & apid=$!
espera_ventana '^TALVEK$' 1
menu=$(ventanas '^TALVEK$' | head -1)
geometria "$menu"; mx=$X; my=$Y
sleep 0.5

# Opens exercise n from the main menu and sets ex, ey to its surface (the
# 792 x 522 area under the menu bar). A history left by an earlier exercise
# brings the question "Quiere iniciar una nueva historia ?": Enter answers it.
abre() {
  local n=$1 w=""
  pulsa $((mx + 70)) $((my + 98 + (n - 1) * 47 + 16))
  for _ in $(seq 100); do
    for c in $(ventanas '^TALVEK$'); do
      [ "$c" = "$menu" ] && continue
      geometria "$c"
      if [ "$WIDTH" -eq 792 ]; then w=$c; break; fi
      xdotool windowactivate --sync "$c" key Return 2>/dev/null || xdotool key Return
      sleep 0.3
    done
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] || falla "exercise $n did not open"
  ej=$w
  geometria "$ej"
  ex=$X; ey=$((Y + HEIGHT - 522))
  sleep 1
}
# "Salir" in the top panel, then OK to the question.
cierra() {
  pulsa $((ex + 591)) $((ey + 18))
  sleep 0.5
  xdotool key Return
  for _ in $(seq 50); do
    xdotool getwindowname "$ej" >/dev/null 2>&1 && ventanas '^TALVEK$' | grep -q "^$ej$" || return 0
    sleep 0.1
  done
  falla "exercise window did not close on Salir"
}

# Exercise 4: a flow of 30 typed in exchanger 1's box reaches exchanger 2's.
abre 4
recorte 52 20 $((ex + 6 + 392)) $((ey + 40 + 276)) "$tmp/e4a.png"
pulsa $((ex + 6 + 176)) $((ey + 40 + 286))
xdotool key ctrl+a; xdotool type --delay 60 30; xdotool key Return
sleep 0.5
recorte 52 20 $((ex + 6 + 392)) $((ey + 40 + 276)) "$tmp/e4b.png"
distinto "$tmp/e4a.png" "$tmp/e4b.png" || falla "the flow typed in exchanger 1 did not reach exchanger 2's box"
cierra

# Exercise 5: "Iniciar proceso" starts the batch: the step caption changes.
abre 5
recorte 198 22 $((ex + 6 + 12)) $((ey + 40 + 244)) "$tmp/e5a.png"
pulsa $((ex + 6 + 532)) $((ey + 40 + 243))
sleep 0.5
recorte 198 22 $((ex + 6 + 12)) $((ey + 40 + 244)) "$tmp/e5b.png"
distinto "$tmp/e5a.png" "$tmp/e5b.png" || falla "Iniciar proceso did not start the batch"
cierra

# Exercise 6: a click on the loop switch opens it.
abre 6
xdotool mousemove $((ex + 6 + 400)) $((ey + 40 + 40)); sleep 0.3
recorte 54 51 $((ex + 6 + 163)) $((ey + 40 + 241)) "$tmp/e6a.png"
pulsa $((ex + 6 + 190)) $((ey + 40 + 266))
xdotool mousemove $((ex + 6 + 400)) $((ey + 40 + 40)); sleep 0.5
recorte 54 51 $((ex + 6 + 163)) $((ey + 40 + 241)) "$tmp/e6b.png"
distinto "$tmp/e6a.png" "$tmp/e6b.png" || falla "the loop switch did not open"
cierra

# Leave: the main menu's "Salir".
geometria "$menu"
pulsa $((X + WIDTH - 67)) $((Y + HEIGHT - 27))
for _ in $(seq 50); do kill -0 "$apid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$apid" 2>/dev/null; then falla "the program did not end on Salir"; fi
estado=0; wait "$apid" || estado=$?; apid=""
[ $estado -eq 0 ] || falla "the program ended with status $estado"
echo "e2e: ok"
