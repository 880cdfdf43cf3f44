#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end, the instructor's controls on exercise 1 as a person would use
# them: freeze it (F5) and see in screenshots that the strip chart stands
# still and no history row is written; step one second (Shift+F6) and see
# the chart move and exactly one row more; resume (F5) at x10 (Ctrl+4) and
# see the chart move and about ten rows a real second, stamped one
# simulated second apart.
# Usage: e2e_simulacion.sh path/to/talvek
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/e2e_comun.sh"
command -v sqlite3 >/dev/null || { echo "e2e: sqlite3 is missing (scripts/install-deps.sh installs it)"; exit 1; }

filas() { sqlite3 "file:$tmp/bin/historia.mdb?mode=ro" "SELECT count(*) FROM datos"; }
tira() { "$im/import" -window root -crop "533x133+$((ex + 10))+$((ey + 383))" "$tmp/$1.png"; }
difieren() { local d; d=$("$im/compare" -metric AE "$tmp/$1.png" "$tmp/$2.png" null: 2>&1 || true); echo "${d%% *}"; }
tecla() { xdotool windowfocus --sync "$ej1" 2>/dev/null || true; xdotool key "$1"; sleep 0.5; }

"$programa" >"$tmp/app.log" 2>&1 & apid=$!
espera_ventana '^TALVEK$' 1
menu=$(ventanas '^TALVEK$' | head -1)
geometria "$menu"; mx=$X; my=$Y
sleep 0.5
clic $((mx + 70)) $((my + 114))      # "Ejercicio 1"
espera_ventana '^TALVEK$' 2
ej1=$(ventanas '^TALVEK$' | grep -v "^$menu$" | head -1)
geometria "$ej1"
ex=$X; ey=$((Y + HEIGHT - 522))       # the surface under the menu bar and toolbar
[ "$WIDTH" -eq 792 ] || falla "exercise window is $WIDTH pixels wide"
# Running: the history has its first rows.
con_filas() { [ "$(filas)" -ge "$1" ]; }
hasta 30 con_filas 2 || falla "no history rows while running"

# Frozen: neither the chart nor the history moves.
tecla F5
tira congelada-a; antes=$(filas)
sleep 3
tira congelada-b; despues=$(filas)
[ "$(difieren congelada-a congelada-b)" = 0 ] || falla "the strip chart moved while frozen"
[ "$antes" -eq "$despues" ] || falla "history rows were written while frozen ($antes, then $despues)"

# One second's step: one column, one row.
tecla shift+F6
tira_paso() { tira paso; [ "$(difieren congelada-b paso)" -gt 0 ] 2>/dev/null; }
hasta 20 tira_paso || falla "the strip chart did not move on a step"
hasta 20 con_filas $((despues + 1)) || true
[ "$(filas)" -eq $((despues + 1)) ] || falla "a step of one second wrote $(($(filas) - despues)) rows, not 1"

# Resumed at x10: some ten simulated seconds each real second.
tecla F5
tecla ctrl+4
tira rapida-a; antes=$(filas)
sleep 3
tira rapida-b; despues=$(filas)
[ "$(difieren rapida-a rapida-b)" -gt 0 ] 2>/dev/null || falla "the strip chart did not move at x10"
hechas=$((despues - antes))
[ "$hechas" -ge 20 ] && [ "$hechas" -le 40 ] || falla "at x10, $hechas rows in 3 s (some 30 expected)"
# The newest rows are stamped one simulated second apart.
salto=$(sqlite3 "file:$tmp/bin/historia.mdb?mode=ro" \
  "SELECT strftime('%s', max(fecha)) - strftime('%s', min(fecha)) FROM (SELECT fecha FROM datos ORDER BY rowid DESC LIMIT 11)")
[ "$salto" -eq 10 ] || falla "eleven rows at x10 span $salto s of stamps, not 10"

kill "$apid"; wait "$apid" 2>/dev/null || true; apid=""
echo "e2e: ok"
