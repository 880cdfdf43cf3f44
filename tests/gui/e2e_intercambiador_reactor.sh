#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end, as a person would: start the real program on a private
# virtual display and open exercises 4, 5 and 6 in turn from the main menu.
# In each, drive one control action and check on screen that it took:
# a process flow typed in the heat exchanger (the twin flow box follows),
# "Iniciar proceso" in the reactor (the step caption changes), the loop
# switch in the comparison (the switch drawing opens). Each exercise is
# left through its "Salir" button.
# Usage: e2e_intercambiador_reactor.sh path/to/talvek
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/e2e_comun.sh"
# A crop of the screen: width height x y, into a file.
recorte() { "$im/import" -window root -crop "${1}x${2}+${3}+${4}" "$5"; }
distinto() {  # two crops differ
  local n
  n=$("$im/compare" -metric AE "$1" "$2" null: 2>&1 || true)
  [ "${n%% *}" -gt 0 ] 2>/dev/null
}
# The crop $1..$4 (as recorte's) taken again into $6 differs from $5.
cambia() { recorte "$1" "$2" "$3" "$4" "$6"; distinto "$5" "$6"; }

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
  clic $((mx + 70)) $((my + 98 + (n - 1) * 47 + 16))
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
hasta 20 cambia 52 20 $((ex + 6 + 392)) $((ey + 40 + 276)) "$tmp/e4a.png" "$tmp/e4b.png" ||
  falla "the flow typed in exchanger 1 did not reach exchanger 2's box"
cierra

# Exercise 5: "Iniciar proceso" starts the batch: the step caption changes.
abre 5
recorte 198 22 $((ex + 6 + 12)) $((ey + 40 + 244)) "$tmp/e5a.png"
clic $((ex + 6 + 532)) $((ey + 40 + 243))
hasta 20 cambia 198 22 $((ex + 6 + 12)) $((ey + 40 + 244)) "$tmp/e5a.png" "$tmp/e5b.png" ||
  falla "Iniciar proceso did not start the batch"
cierra

# Exercise 6: a click on the loop switch opens it.
abre 6
xdotool mousemove $((ex + 6 + 400)) $((ey + 40 + 40)); sleep 0.3
recorte 54 51 $((ex + 6 + 163)) $((ey + 40 + 241)) "$tmp/e6a.png"
pulsa $((ex + 6 + 190)) $((ey + 40 + 266))
# The pointer's hover frame goes with it before the switch is looked at.
xdotool mousemove $((ex + 6 + 400)) $((ey + 40 + 40)); sleep 0.5
hasta 20 cambia 54 51 $((ex + 6 + 163)) $((ey + 40 + 241)) "$tmp/e6a.png" "$tmp/e6b.png" ||
  falla "the loop switch did not open"
cierra

# Leave: the main menu's "Salir".
sale_por_el_menu
echo "e2e: ok"
