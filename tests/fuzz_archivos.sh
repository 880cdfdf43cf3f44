#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Mutates the shipped situation, task and scenario files and runs each
# mutant through talvek-sim, with a time-out per case. Every case must end
# (no hang), with status 0 or 2 (no crash, no abort), with at most one short
# line on standard error; a run that is accepted must print no infinity or
# NaN; a situation that loads must run, and what the run saves must load.
#
# Usage: fuzz_archivos.sh TALVEK_SIM SOURCE_DIR [COUNT [SEED [TIMEOUT]]]
# COUNT mutants of each kind (default 2000), from SEED (default 1), each
# given TIMEOUT seconds (default 30). The test suite runs a small COUNT
# with a fixed seed; a larger one is a run of its own:
#   tests/fuzz_archivos.sh build/talvek-sim . 3000 $RANDOM
set -uo pipefail
sim=$1 fuente=$2 cuenta=${3:-2000} semilla=${4:-1} espera=${5:-30}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/talvek-fuzz-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fallos=0 casos=0 aceptados=0

# The seeds: the shipped scenarios (with their exercise), the shipped
# tasks with the situations they start from, and a situation of every
# exercise taken after 20 s.
escenarios=() ejercicios_escenario=()
for f in "$fuente"/examples/*.txt; do
  case $(basename "$f") in
    nivel*) n=1 ;; cascada*) n=2 ;; solidos*) n=3 ;; *) continue ;;
  esac
  escenarios+=("$f") ejercicios_escenario+=("$n")
done
mkdir -p "$tmp/tareas"
cp "$fuente"/data/tareas/* "$tmp/tareas/"
tareas=("$tmp"/tareas/*.txt)
situaciones=("$tmp"/tareas/*.json)
for n in 1 2 3 4 5 6; do
  "$sim" --exercise "$n" --seconds 20 --save-at 20 "$tmp/sit$n.json" >/dev/null || { echo "fuzz: cannot save a situation of exercise $n"; exit 1; }
  situaciones+=("$tmp/sit$n.json")
done

# One mutant of file $1 into $2, drawn from seed $3: one to three changes,
# each a number made extreme, a line dropped, doubled or swapped, a word
# made very long, the file cut short, or a line of odd bytes.
muta() {
  awk -v semilla="$3" '
    BEGIN {
      srand(semilla)
      split("1e308 -1e308 0 -0 1e-320 -1 -5 0.01 65536 -32769 9223372036854775807 -9.2e18 1e999 NaN inf -inf 1152921504606846976 1e6 -1e6 1000001 2.5e-7 \"x\" null true [] {} 1e20 -1e20 2147483648", extremos, " ")
      nextremos = 30
    }
    { linea[++n] = $0; if ($0 ~ /": /) clave[++nclaves] = n }
    END {
      if (n == 0) { linea[++n] = "" }
      cambios = 1 + int(rand() * 3)
      for (c = 0; c < cambios; ++c) {
        op = int(rand() * 8); i = 1 + int(rand() * n)
        if (op <= 2) {
          # a number, or the value after a key, made extreme; in a
          # situation mostly the value of a named field, not a slot of a line
          if (nclaves > 0 && rand() < 0.8) i = clave[1 + int(rand() * nclaves)]
          s = linea[i]
          if (match(s, /[-+]?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?/)) {
            linea[i] = substr(s, 1, RSTART - 1) extremos[1 + int(rand() * nextremos)] substr(s, RSTART + RLENGTH)
          }
        } else if (op == 3) {
          for (k = i; k < n; ++k) linea[k] = linea[k + 1]
          if (n > 1) --n
        } else if (op == 4) {
          for (k = n; k >= i; --k) linea[k + 1] = linea[k]
          ++n
        } else if (op == 5) {
          j = 1 + int(rand() * n); t = linea[i]; linea[i] = linea[j]; linea[j] = t
        } else if (op == 6) {
          largo = ""
          for (k = 0; k < 2000 + int(rand() * 4000); ++k) largo = largo "w"
          linea[i] = linea[i] " " largo
        } else {
          if (rand() < 0.5) { n = i; linea[n] = substr(linea[n], 1, int(rand() * length(linea[n]))) }
          else linea[i] = sprintf("%c%c\r\t{\"%c", 255, 254, 1 + int(rand() * 200))
        }
      }
      for (k = 1; k <= n; ++k) print linea[k]
    }' "$1" > "$2"
}

# Runs talvek-sim with the arguments given; sets $estado, $salida, $error.
corre() {
  timeout "$espera" "$sim" "$@" >"$tmp/out" 2>"$tmp/err"
  estado=$?
  salida=$tmp/out error=$tmp/err
}

# The checks every case passes; $1 names the case.
revisa() {
  local que=$1
  casos=$((casos + 1))
  if [ "$estado" = 124 ]; then
    echo "fuzz: $que: no answer in $espera s"; fallos=$((fallos + 1)); return 1
  fi
  if [ "$estado" != 0 ] && [ "$estado" != 2 ]; then
    echo "fuzz: $que: status $estado"; head -c 300 "$error"; fallos=$((fallos + 1)); return 1
  fi
  if [ "$(wc -l <"$error")" -gt 1 ] || [ "$(wc -c <"$error")" -gt 600 ]; then
    echo "fuzz: $que: a long message ($(wc -c <"$error") bytes)"; head -c 300 "$error"; echo
    fallos=$((fallos + 1)); return 1
  fi
  if [ "$estado" = 0 ] && tail -n +2 "$salida" | grep -qiE '(^|,)-?(inf|nan)(,|$)'; then
    echo "fuzz: $que: infinity or NaN in the output"; fallos=$((fallos + 1)); return 1
  fi
  return 0
}

for ((i = 1; i <= cuenta; ++i)); do
  s=$((semilla * 1000003 + i * 7))

  # A scenario.
  k=$((i % ${#escenarios[@]}))
  muta "${escenarios[$k]}" "$tmp/esc.txt" "$s"
  corre --exercise "${ejercicios_escenario[$k]}" --seconds 30 --scenario "$tmp/esc.txt"
  revisa "scenario $i (from ${escenarios[$k]##*/}, seed $s)" || cp "$tmp/esc.txt" "$tmp/../talvek-fuzz-escenario-$s.txt"
  [ "$estado" = 0 ] && aceptados=$((aceptados + 1))

  # A task, beside the situations it may start from.
  k=$((i % ${#tareas[@]}))
  muta "${tareas[$k]}" "$tmp/tareas/mutante.txt" "$((s + 1))"
  corre --task "$tmp/tareas/mutante.txt"
  revisa "task $i (from ${tareas[$k]##*/}, seed $((s + 1)))" || cp "$tmp/tareas/mutante.txt" "$tmp/../talvek-fuzz-tarea-$((s + 1)).txt"
  [ "$estado" = 0 ] && aceptados=$((aceptados + 1))

  # A situation: when it loads it runs, and what the run saves loads.
  k=$((i % ${#situaciones[@]}))
  muta "${situaciones[$k]}" "$tmp/sit.json" "$((s + 2))"
  ciclos=$(grep -m1 -oE '"Ciclos": [0-9]{1,10},' "$tmp/sit.json" | grep -oE '[0-9]+')
  fin=$(( ${ciclos:-0} / 5 + 10 ))
  corre --load "$tmp/sit.json" --seconds "$fin" --save-at "$fin" "$tmp/otra.json"
  que="situation $i (from ${situaciones[$k]##*/}, seed $((s + 2)))"
  if revisa "$que" && [ "$estado" = 0 ]; then
    aceptados=$((aceptados + 1))
    corre --load "$tmp/otra.json" --seconds "$fin"
    if [ "$estado" != 0 ]; then
      echo "fuzz: $que: its own save does not load: $(head -c 300 "$error")"; fallos=$((fallos + 1))
      cp "$tmp/sit.json" "$tmp/../talvek-fuzz-situacion-$((s + 2)).json"
    fi
  elif [ "$estado" != 2 ]; then
    cp "$tmp/sit.json" "$tmp/../talvek-fuzz-situacion-$((s + 2)).json"
  fi
done

echo "fuzz: $casos cases ($aceptados accepted), $fallos failed"
[ "$fallos" = 0 ]
