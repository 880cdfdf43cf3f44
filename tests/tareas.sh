#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One shipped task through talvek-sim --task: its passing scenario scores
# 100 with every criterion met, its failing one scores less with at least one
# criterion failed, and a run with no action at all scores 25 at most.
# Usage: tareas.sh TALVEK_SIM TASK PASSING FAILING
set -uo pipefail
sim=$1 tarea=$2 pasa=$3 falla=$4
mal=0
for caso in pasa falla; do
  escenario=${!caso}
  salida=$("$sim" --task "$tarea" --scenario "$escenario" 2>&1); e=$?
  if [ "$e" != 0 ]; then
    echo "tareas: $tarea with $escenario: status $e"; echo "$salida"; mal=1; continue
  fi
  if [ "$caso" = pasa ]; then
    grep -q '"puntuacion": 100.0,' <<<"$salida" && ! grep -q '"cumplido": false' <<<"$salida" ||
      { echo "tareas: $escenario should pass $tarea:"; echo "$salida"; mal=1; }
  else
    ! grep -q '"puntuacion": 100.0,' <<<"$salida" && grep -q '"cumplido": false' <<<"$salida" ||
      { echo "tareas: $escenario should fail $tarea:"; echo "$salida"; mal=1; }
  fi
done
salida=$("$sim" --task "$tarea" 2>&1); e=$?
puntos=$(sed -n 's/^  "puntuacion": \([0-9.e+-]*\),$/\1/p' <<<"$salida")
if [ "$e" != 0 ] || [ -z "$puntos" ] || ! awk -v p="$puntos" 'BEGIN { exit !(p <= 25) }'; then
  echo "tareas: $tarea with no action should score 25 at most:"; echo "$salida"; mal=1
fi
exit $mal
