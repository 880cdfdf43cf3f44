#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end, as a person would, for the cascade and the solids exercises:
# start the real program on a private virtual display, open the exercise
# from the main menu, put its loop in automatic (the cascade with FIC-1001
# in remote) and check in screenshots that the strip chart responds.
# Each exercise runs in a fresh program with a history file of its own.
# Usage: e2e_cascada_solidos.sh path/to/talvek
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/e2e_comun.sh"
escribe() {  # x, y, text: a faceplate box, then Enter
  pulsa "$1" "$2"
  xdotool key ctrl+a; xdotool type --delay 60 "$3"; xdotool key Return; sleep 0.3
}
# The faceplate named $1, opened by a click at ($2, $3); sets fx, fy.
frontal() {
  clic "$2" "$3"
  espera_ventana "^$1\$" 1
  f=$(ventanas "^$1\$" | head -1)
  geometria "$f"; fx=$X; fy=$Y
}

# Starts the program and opens exercise $1 from the main menu; sets ex, ey
# (the exercise's surface) and menu, ej.
abre() {
  nueva_historia
  "$programa" >"$tmp/app.log" 2>&1 & apid=$!
  espera_ventana '^TALVEK$' 1
  menu=$(ventanas '^TALVEK$' | head -1)
  geometria "$menu"
  sleep 0.5
  # "Ejercicio n": the buttons are 47 pixels apart.
  clic $((X + 70)) $((Y + 114 + ($1 - 1) * 47))
  espera_ventana '^TALVEK$' 2
  ej=$(ventanas '^TALVEK$' | grep -v "^$menu$" | head -1)
  geometria "$ej"
  ex=$X; ey=$((Y + HEIGHT - 522))  # the surface under the menu bar: 792 x 522
  [ "$WIDTH" -eq 792 ] || falla "exercise $1 window is $WIDTH pixels wide"
  sleep 1
}

# A pen of colour $2 in the newest column between surface rows $3 and $4,
# waited for.
pluma_entre() {
  hasta 30 pluma_en "$3" "$4" "$2" || falla "$1"
}
# Leave: move the windows out of the way and press the main menu's "Salir".
termina() {
  xdotool windowmove "$ej" 0 700
  for w in $(ventanas '^[LFW]IC-1001$'); do xdotool windowmove "$w" 900 700; done
  sale_por_el_menu
}
# Rows of the strip chart: v % of the span is row (7750 - 20 v) / 15.

# --- Exercise 2: LIC-1001 output 60 % then automatic; FIC-1001 automatic
# in remote takes that as its set point and opens FV-1001.
abre 2
frontal LIC-1001 $((ex + 6 + 192)) $((ey + 40 + 41))  # the LIC-1001 bubble
escribe $((fx + 77)) $((fy + 206)) 60                 # output box, in manual
pulsa $((fx + 77)) $((fy + 60))                       # A/M: automatic
xdotool windowmove "$f" 860 0; sleep 0.3
frontal FIC-1001 $((ex + 6 + 432)) $((ey + 40 + 47))  # the FIC-1001 bubble
pulsa $((fx + 77)) $((fy + 60))                       # A/M: automatic
pulsa $((fx + 77)) $((fy + 88))                       # R/L: remote
xdotool windowmove "$f" 860 300
tira_se_mueve "exercise 2"
# FT1001 (yellow) has left 0 %: above 3 % (row 512). In local FIC-1001 would
# hold its set point of 0, so the flow shows the remote set point at work.
# (The FIC-1001 output pen runs on nearly the same row: the linear valve
# passes 0.964 m3/h per % here, and the flow pen is drawn over it.)
pluma_entre "exercise 2: the FT1001 pen did not rise" "#FFFF00" 383 512
termina

# --- Exercise 3: WIC-1001 to automatic, then a set point of 95. The belt is
# still empty, so WT-1001 reads 0 and the output leaves its 30 % (row 477)
# upwards.
abre 3
frontal WIC-1001 $((ex + 6 + 375)) $((ey + 40 + 65))  # the WIC-1001 bubble
pulsa $((fx + 77)) $((fy + 60))                       # A/M: automatic
escribe $((fx + 115)) $((fy + 32)) 95                 # set point box
xdotool windowmove "$f" 860 300
tira_se_mueve "exercise 3"
pluma_entre "exercise 3: the WIC-1001 output pen did not rise above 30 %" "#0000FF" 383 472
# The set-point pen at 95 % (row 390).
pluma_entre "exercise 3: no set-point pen at 95 %" "#FFFF00" 388 392
termina
echo "e2e: ok"
