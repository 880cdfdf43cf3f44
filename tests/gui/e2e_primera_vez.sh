#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end, the first run with no database anywhere: the program shows
# the window that explains it; Esc (or "Salir") ends the program with
# status 1 and makes nothing. Started again, "Crear base de datos..."
# (Enter) and the four passwords make the user's database, for the owner
# only, and the main menu opens on it.
# Usage: e2e_primera_vez.sh path/to/talvek
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/e2e_comun.sh"
rm -f "$tmp/bin/historia.mdb"*
base=$HOME/.local/share/talvek/historia.mdb

termina_con() {  # expected status
  for _ in $(seq 50); do kill -0 "$apid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$apid" 2>/dev/null && falla "the program did not end"
  estado=0; wait "$apid" || estado=$?; apid=""
  [ "$estado" -eq "$1" ] || falla "the program ended with status $estado, not $1"
}
sobre() {  # the pointer over a window, which then takes the keys
  geometria "$1"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.3
}

"$programa" >"$tmp/app.log" 2>&1 & apid=$!
espera_ventana '^TALVEK - Base de datos$' 1
sobre "$(ventanas '^TALVEK - Base de datos$' | head -1)"
xdotool key Escape
termina_con 1
[ -e "$HOME/.local" ] && falla "cancelling made something in the user's home"

"$programa" >"$tmp/app.log" 2>&1 & apid=$!
espera_ventana '^TALVEK - Base de datos$' 1
sobre "$(ventanas '^TALVEK - Base de datos$' | head -1)"
xdotool key Return
espera_ventana '^Crear base de datos$' 1
sobre "$(ventanas '^Crear base de datos$' | head -1)"
for t in e2e-c e2e-c Clave Clave; do xdotool type --delay 60 "$t"; xdotool key Tab; done
xdotool key Return
espera_ventana '^TALVEK$' 1
menu=$(ventanas '^TALVEK$' | head -1)
[ -f "$base" ] || falla "no database at $base"
[ "$(stat -c %a "$base")" = 600 ] || falla "the database's mode is $(stat -c %a "$base")"
[ "$(stat -c %a "$HOME/.local/share/talvek")" = 700 ] || falla "the directory's mode is not 700"
sale_por_el_menu
echo "e2e: first run ok"
