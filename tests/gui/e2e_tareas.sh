#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end, a guided task on exercise 1 as a trainee would do it:
# "Simulación › Tareas...", the trainee's name, "Empezar"; the task window
# counts down; an action (the speed raised to x10 with Ctrl+4) moves the
# task on; "Terminar" ends it and the result window shows the score. The
# result is in the database with the trainee's name, and the action log
# has the task's start and end. With TALVEK_E2E_CAPTURAS=DIR the windows'
# screenshots are kept in DIR.
# Usage: e2e_tareas.sh path/to/talvek
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/e2e_comun.sh"
command -v sqlite3 >/dev/null || { echo "e2e: sqlite3 is missing (scripts/install-deps.sh installs it)"; exit 1; }
consulta() { sqlite3 "file:$tmp/bin/historia.mdb?mode=ro" "$1"; }
# The history has at least $1 rows: one a simulated second.
con_filas() { [ "$(consulta "SELECT count(*) FROM datos")" -ge "$1" ]; }
# A screenshot kept in $TALVEK_E2E_CAPTURAS, once the window shown has had
# its moment to paint; none without it.
captura() {
  [ -n "${TALVEK_E2E_CAPTURAS:-}" ] || return 0
  sleep 1
  "$im/import" -window root "$TALVEK_E2E_CAPTURAS/$1.png"
}
tecla() { xdotool windowfocus --sync "$1" 2>/dev/null || true; xdotool key "$2"; sleep 0.5; }

# A task of its own, short, in a folder of its own.
mkdir "$tmp/tareas"
cat >"$tmp/tareas/corta.txt" <<'FIN'
titulo: Tarea corta de prueba
ejercicio: 1
limite: 600
instrucciones: Arranque la bomba y pulse Terminar.
poner Bomba_Marcha 1
poner Velocidad_Bomba 20
criterio: Bomba_Marcha == 1 siempre
criterio: LT1001 entre 0 y 100 durante los ultimos 5 s
criterio: LIC1001.Automatico == 1 al final
FIN
export TALVEK_TAREAS=$tmp/tareas

"$programa" >"$tmp/app.log" 2>&1 & apid=$!
espera_ventana '^TALVEK$' 1
menu=$(ventanas '^TALVEK$' | head -1)
geometria "$menu"
sleep 0.5
clic $((X + 70)) $((Y + 114))      # "Ejercicio 1"
espera_ventana '^TALVEK$' 2
ej1=$(ventanas '^TALVEK$' | grep -v "^$menu$" | head -1)
sleep 1

tecla "$ej1" alt+m
tecla "$ej1" t
espera_ventana '^Tareas$' 1
eleccion=$(ventanas '^Tareas$' | head -1)
captura tareas-elegir
xdotool windowfocus --sync "$eleccion" 2>/dev/null || true
# The "é" is not on the server's US keymap: xdotool binds it to a spare key
# for the keystroke and unbinds it after the delay. The program fetches the
# keymap when it handles the change, so a program busy with the plant must
# get to it before the key is unbound: a long delay for that letter.
xdotool type --delay 50 "Ana P"
xdotool type --delay 600 "é"
xdotool type --delay 50 "rez"
sleep 0.3
xdotool key Return
espera_ventana '^Tarea: Tarea corta de prueba$' 1
tarea=$(ventanas '^Tarea: Tarea corta de prueba$' | head -1)
# Two simulated seconds of the task, the window refreshed since.
inicio=$(consulta "SELECT count(*) FROM datos")
hasta 30 con_filas $((inicio + 2)) || falla "the task did not run"
captura tareas-ventana

# The action: x10, and some twenty simulated seconds in all, well over the
# criterion's last 5 s.
tecla "$ej1" ctrl+4
hasta 30 con_filas $((inicio + 20)) || falla "the task did not run at x10"
captura tareas-ventana-x10

# "Terminar" (the button at the window's bottom right).
geometria "$tarea"
clic $((X + WIDTH - 50)) $((Y + HEIGHT - 22))
espera_ventana '^Resultado de la tarea$' 1
captura tareas-resultado

alumno=$(consulta "SELECT alumno FROM resultados_tareas")
[ "$alumno" = "Ana Pérez" ] || falla "the stored trainee is '$alumno', not 'Ana Pérez'"
puntos=$(consulta "SELECT puntuacion FROM resultados_tareas")
[ "$(printf %.1f "$puntos")" = "66.7" ] || falla "the stored score is $puntos, not 66.7"
[ "$(consulta "SELECT count(*) FROM acciones WHERE nombre IN ('Tarea iniciada', 'Tarea terminada')")" = 2 ] ||
  falla "the action log lacks the task's start and end: $(consulta "SELECT nombre, boton FROM acciones")"

# The results window lists it.
tecla "$ej1" alt+m
tecla "$ej1" u
espera_ventana '^Resultados de tareas$' 1
captura tareas-resultados

kill "$apid"; wait "$apid" 2>/dev/null || true; apid=""
echo "e2e: ok"
