#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end, as a person would: start the real program on a private
# virtual display, open exercise 1 from the main menu, click the LIC-1001
# bubble, switch to automatic, type a set point of 80, and check in
# screenshots that the strip chart moves and draws the new set point; then
# open the pump dialog by its hot spot, switch the pump on and see the
# outlet flow rise; open the process data with the password and the bypass
# dialog, leave the exercise and see that none of its windows stays.
# Usage: e2e.sh path/to/talvek
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/e2e_comun.sh"

"$programa" >"$tmp/app.log" 2>&1 & apid=$!
espera_ventana '^TALVEK$' 1
menu=$(ventanas '^TALVEK$' | head -1)
geometria "$menu"; mx=$X; my=$Y
sleep 0.5

# "Ejercicio 1".
clic $((mx + 70)) $((my + 114))
espera_ventana '^TALVEK$' 2
ej1=$(ventanas '^TALVEK$' | grep -v "^$menu$" | head -1)
geometria "$ej1"
ex=$X; ey=$((Y + HEIGHT - 522))  # the surface under the menu bar: 792 x 522
[ "$WIDTH" -eq 792 ] || falla "exercise window is $WIDTH pixels wide"
sleep 1

# The LIC-1001 bubble (diagram at 6, 40 on the surface; bubble at 192, 41).
clic $((ex + 6 + 192)) $((ey + 40 + 41))
espera_ventana '^LIC-1001$' 1
geometria "$(ventanas '^LIC-1001$' | head -1)"; fx=$X; fy=$Y
# A/M to automatic, then the set point box: 80 and Enter.
pulsa $((fx + 77)) $((fy + 60))
pulsa $((fx + 115)) $((fy + 32))
xdotool key ctrl+a; xdotool type --delay 60 80; xdotool key Return

tira_se_mueve "exercise 1"
# Set point 80 % of 2000 twips above the bottom 7750: row (7750 - 1600) / 15 = 410.
consigna_al_80() {
  pantalla
  amarillo=$(pixel "$tmp/pantalla.png" $((ex + 542)) $((ey + 410)))
  [ "$amarillo" = "#FFFF00" ]
}
hasta 30 consigna_al_80 || falla "no set-point pen at 80 % in the newest column (pixel $amarillo)"
# In automatic the output pen has left the bottom row.
hasta 30 pluma_en 470 514 "#0000FF" || falla "the output pen did not rise in automatic"

# The pump P-1001: move the faceplate off the diagram, click the pump's hot
# spot (diagram 294..358 x 249..304), switch it on and type a speed of 60.
for w in $(ventanas '^LIC-1001$'); do xdotool windowmove "$w" 900 700; done
sleep 0.3
lampara() {  # the pump lamp Shape9 at diagram (364, 268), 14 x 14
  "$im/import" -window root "$tmp/$1.png"
  pixel "$tmp/$1.png" $((ex + 6 + 371)) $((ey + 40 + 275))
}
antes=$(lampara sin-bomba)
[ "$antes" != "#14C83C" ] || falla "the pump lamp is lit before the pump runs"
clic $((ex + 6 + 320)) $((ey + 40 + 280))
espera_ventana '^P-1001$' 1
bomba=$(ventanas '^P-1001$' | head -1)
geometria "$bomba"; bx=$X; by=$Y
pulsa $((bx + 200)) $((by + 50))      # "ON"
pulsa $((bx + 110)) $((by + 81))      # the speed box
xdotool key ctrl+a; xdotool type --delay 60 60; xdotool key Return
sleep 0.3
xdotool windowmove "$bomba" 0 0
# The outlet flow FT-1002 is above 0.1 m3/h: the pump lamp is lit, and the
# flow pen (cyan) has left the bottom of the strip chart in its newest
# seconds.
lampara_encendida() { despues=$(lampara con-bomba); [ "$despues" = "#14C83C" ]; }
hasta 30 lampara_encendida || falla "the pump lamp did not light after switching the pump on (pixel $despues)"
caudal_sube() {
  "$im/import" -window root "$tmp/con-bomba.png"
  case "$("$im/convert" "$tmp/con-bomba.png" -crop 14x125+$((ex + 529))+$((ey + 383)) txt:- 2>/dev/null)" in
    *'#00FFFF'*) return 0 ;;
  esac
  return 1
}
hasta 30 caudal_sube || falla "the outlet flow pen did not rise with the pump on"

# The process data behind the password, and the bypass dialog: both are
# the exercise's windows, gone once it is left by its "Salir".
clic $((ex + 534)) $((ey + 18))      # "Parámetros de Proceso"
espera_ventana '^(Acceso a Parámetros de Proceso|Access to process parameters)$' 1
geometria "$(ventanas '^(Acceso a Parámetros de Proceso|Access to process parameters)$' | head -1)"
pulsa $((X + 230)) $((Y + 23))
xdotool type --delay 60 e2e-clv; xdotool key Return
espera_ventana '^(Datos de Proceso|Process data)$' 1
clic $((ex + 6 + 257)) $((ey + 40 + 198))
espera_ventana '^(Ajuste Bypass|Bypass setting)$' 1
clic $((ex + 591)) $((ey + 18))      # "Salir"
hay_pregunta() { pregunta=$(ventanas '^TALVEK$' | grep -v -e "^$menu$" -e "^$ej1$" | head -1); [ -n "$pregunta" ]; }
hasta 20 hay_pregunta || falla "no exit question"
geometria "$pregunta"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.3; xdotool key Return
solo_el_menu() { [ "$(ventanas '^TALVEK$' | wc -l)" -eq 1 ]; }
hasta 20 solo_el_menu || falla "the exercise did not close"
for nombre in '^(Datos de Proceso|Process data)$' '^(Ajuste Bypass|Bypass setting)$' '^LIC-1001$' '^P-1001$'; do
  hasta 20 sin_ventana "$nombre" || falla "a window '$nombre' outlived the exercise"
done
sale_por_el_menu
echo "e2e: ok"
