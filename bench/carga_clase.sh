#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The class under load: N headless trainees (talvek-sim --clase, exercise 1
# with a set-point change every 10 simulated seconds) at SPEED times real
# time for SECONDS of wall time, on a server of their own that syncs its
# commits (run through tests/store/servidor_pg.sh with TALVEK_PG_FSYNC=on),
# while the instructor's `talvek-clase URL alumnos` is polled once a second.
# With CORTE > 0 the server is stopped for CORTE seconds in the middle and
# started again (the fault test).
#
# Reports: rows lost or doubled (history and actions, per trainee), the
# live rows' lag (the program's sample to the server's receipt, and the
# sample's age when the instructor reads it: p50, p99, max), the poll's own
# time, the server's CPU seconds (all its processes), and the bytes per
# trainee-hour (tables and indexes, and WAL).
#
#   TALVEK_PG_FSYNC=on tests/store/servidor_pg.sh bench/carga_clase.sh \
#       build/talvek-sim build/talvek-clase [N SECONDS SPEED CORTE]
set -euo pipefail
sim=${1:?usage: carga_clase.sh TALVEK_SIM TALVEK_CLASE [N SECONDS SPEED CORTE]}
clase=${2:?usage}
n=${3:-30}
segundos=${4:-600}
velocidad=${5:-1}
corte=${6:-0}
tmp=$TALVEK_PG_TMP
export PGPASSFILE="$tmp/pgpass"
: >"$PGPASSFILE"
chmod 600 "$PGPASSFILE"
admin_base="postgresql:///postgres?host=$TALVEK_PG_SOCKET&user=$TALVEK_PG_ADMIN"
url="postgresql:///carga?host=$TALVEK_PG_SOCKET"
admin="$url&user=$TALVEK_PG_ADMIN"
q() { psql -X -q -t -A "$admin" -c "$1"; }
psql -X -q "$admin_base" -c "CREATE DATABASE carga" >/dev/null
"$clase" "$admin" iniciar >/dev/null
alumnos=()
for k in $(seq -w 1 "$n"); do
  a="alumno$k"
  alumnos+=("$a")
  printf '*:*:*:%s:clave-%s\n' "$a" "$a" >>"$PGPASSFILE"
  printf 'clave-%s\n' "$a" | "$clase" "$admin" alta "$a" >/dev/null
done
printf '*:*:*:profe:clave-profe\n' >>"$PGPASSFILE"
printf 'clave-profe\n' | "$clase" "$admin" alta profe --instructor >/dev/null

simulados=$(awk -v s="$segundos" -v v="$velocidad" 'BEGIN { printf "%d", s * v }')
escenario="$tmp/consignas.txt"
awk -v fin="$simulados" 'BEGIN { for (t = 10; t < fin; t += 10) printf "%d LIC1001.Consigna %d\n", t, (t / 10) % 2 ? 60 : 50 }' >"$escenario"
acciones=$(wc -l <"$escenario")

tamano() { q "SELECT sum(pg_total_relation_size(c)) FROM unnest(ARRAY['datos','acciones','vivo','ordenes']::regclass[]) c"; }
wal() { q "SELECT pg_current_wal_lsn() - '0/0'::pg_lsn"; }
postmaster=$(head -1 "$(q "SHOW data_directory")/postmaster.pid")
cpu() {
  # The server's CPU so far: the postmaster with its ended children, and
  # its live children.
  local total=0 p campos
  for p in "$postmaster" $(pgrep -P "$postmaster"); do
    read -r -a campos <"/proc/$p/stat" || continue
    total=$((total + campos[13] + campos[14]))
    [ "$p" = "$postmaster" ] && total=$((total + campos[15] + campos[16]))
  done
  echo "$total"
}
hz=$(getconf CLK_TCK)
bytes0=$(tamano); wal0=$(wal); cpu0=$(cpu); cpu_antes=0

pids=()
for a in "${alumnos[@]}"; do
  "$sim" --clase "$url" --alumno "$a" --buzon "$tmp/buzon-$a.sqlite" --speed "$velocidad" --exercise 1 \
    --seconds "$simulados" --scenario "$escenario" >/dev/null 2>"$tmp/$a.err" &
  pids+=($!)
done
inicio=$(date +%s)
: >"$tmp/retrasos"
: >"$tmp/sondeos"
cortado=0
while :; do
  vivos=0
  for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && vivos=$((vivos + 1)); done
  [ "$vivos" -eq 0 ] && break
  t=$(($(date +%s) - inicio))
  if [ "$corte" -gt 0 ] && [ "$cortado" -eq 0 ] && [ "$t" -ge $((segundos / 2)) ]; then
    echo "server stopped at ${t} s for ${corte} s"
    cpu_antes=$((cpu_antes + $(cpu) - cpu0))
    "$TALVEK_PG_CTL" para
    sleep "$corte"
    "$TALVEK_PG_CTL" arranca
    postmaster=$(head -1 "$(q "SHOW data_directory")/postmaster.pid")
    cpu0=$(cpu)
    cortado=1
    continue
  fi
  a0=$(date +%s.%N)
  "$clase" "$url&user=profe" alumnos >"$tmp/alumnos.json" 2>/dev/null || true
  a1=$(date +%s.%N)
  echo "$a0 $a1" | awk '{ printf "%.4f\n", $2 - $1 }' >>"$tmp/sondeos"
  # Lag of every live row as the instructor reads it now.
  q "SELECT round(extract(epoch FROM recibida - muestra)::numeric, 4) || ' ' ||
            round(extract(epoch FROM clock_timestamp() - muestra)::numeric, 4) FROM vivo" >>"$tmp/retrasos" 2>/dev/null || true
  sleep 1
done
fallidos=0
for p in "${pids[@]}"; do wait "$p" || fallidos=$((fallidos + 1)); done
duracion=$(($(date +%s) - inicio))
cpu1=$(cpu); bytes1=$(tamano); wal1=$(wal)

percentil() { sort -g | awk -v p="$1" '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit } i = int(p * NR); if (i < 1) i = 1; if (i > NR) i = NR; print v[i] }'; }
echo "trainees $n, ${segundos} s at x${velocidad} (${simulados} simulated s each), ran ${duracion} s, failed runs: $fallidos"
perdidas=0
while IFS='|' read -r a filas distintas acc; do
  # Every sample but the first (the capture counter starts at 0).
  if [ "$filas" -ne $((simulados - 1)) ] || [ "$distintas" -ne "$filas" ] || [ "$acc" -ne "$acciones" ]; then
    echo "  $a: history $filas ($distintas distinct) of $((simulados - 1)), actions $acc of $acciones"
    perdidas=$((perdidas + 1))
  fi
done < <(q "SELECT r.rolname, (SELECT count(*) FROM datos d WHERE d.alumno = r.rolname),
                   (SELECT count(DISTINCT (sesion, n)) FROM datos d WHERE d.alumno = r.rolname),
                   (SELECT count(*) FROM acciones x WHERE x.alumno = r.rolname)
            FROM pg_roles r WHERE r.rolname LIKE 'alumno%' ORDER BY 1")
echo "trainees with rows lost or doubled: $perdidas"
echo "history rows: $(q "SELECT count(*) FROM datos"), actions: $(q "SELECT count(*) FROM acciones")"
for col in 1 2; do
  nombre=$([ "$col" -eq 1 ] && echo "live-row lag (sample -> server)" || echo "sample's age when read")
  valores=$(awk -v c="$col" '{ print $c }' "$tmp/retrasos")
  echo "$nombre: p50 $(percentil 0.5 <<<"$valores") s, p99 $(percentil 0.99 <<<"$valores") s, max $(percentil 1 <<<"$valores") s ($(wc -l <<<"$valores") readings)"
done
echo "alumnos poll: p50 $(percentil 0.5 <"$tmp/sondeos") s, p99 $(percentil 0.99 <"$tmp/sondeos") s"
awk -v c="$((cpu_antes + cpu1 - cpu0))" -v hz="$hz" -v d="$duracion" \
  'BEGIN { printf "server CPU: %.1f s over %d s (%.1f %% of one core)\n", c / hz, d, 100 * c / hz / d }'
horas=$(awk -v n="$n" -v s="$simulados" 'BEGIN { print n * s / 3600 }')
awk -v b="$((bytes1 - bytes0))" -v w="$((wal1 - wal0))" -v h="$horas" \
  'BEGIN { printf "bytes per trainee-hour: %.0f in tables and indexes, %.0f of WAL\n", b / h, w / h }'
[ "$perdidas" -eq 0 ] && [ "$fallidos" -eq 0 ]
