#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A headless trainee (talvek-sim --clase) through a server outage: the
# server is stopped a few seconds into a paced run and started again; every
# history row of the run reaches the server once, in order, and an order the
# instructor gives after the outage is taken at the next scan and logged as
# the instructor's. Run beside a server of its own (servidor_pg.sh).
#
#   clase_corte.sh TALVEK_SIM TALVEK_CLASE [SECONDS OUTAGE]
set -euo pipefail
sim=${1:?usage: clase_corte.sh TALVEK_SIM TALVEK_CLASE [SECONDS OUTAGE]}
clase=${2:?usage}
segundos=${3:-100}
corte=${4:-6}
tmp=$TALVEK_PG_TMP
export PGPASSFILE="$tmp/pgpass"
printf '*:*:*:ana:clave-de-ana\n*:*:*:profe:clave-de-profe\n' >"$PGPASSFILE"
chmod 600 "$PGPASSFILE"
admin="postgresql:///postgres?host=$TALVEK_PG_SOCKET&user=$TALVEK_PG_ADMIN"
url="postgresql:///corte?host=$TALVEK_PG_SOCKET"
psql_admin() { psql -X -q -t -A "$admin" -c "$1"; }
psql_admin "CREATE DATABASE corte" >/dev/null
"$clase" "$url&user=$TALVEK_PG_ADMIN" iniciar >/dev/null
printf 'clave-de-ana\n' | "$clase" "$url&user=$TALVEK_PG_ADMIN" alta ana >/dev/null
printf 'clave-de-profe\n' | "$clase" "$url&user=$TALVEK_PG_ADMIN" alta profe --instructor >/dev/null
q() { psql -X -q -t -A "postgresql:///corte?host=$TALVEK_PG_SOCKET&user=$TALVEK_PG_ADMIN" -c "$1"; }

# Five simulated seconds a second: the run lasts SECONDS / 5.
"$sim" --clase "$url" --alumno ana --buzon "$tmp/buzon.sqlite" --speed 5 --exercise 1 --seconds "$segundos" \
  >"$tmp/run.csv" 2>"$tmp/run.err" &
pid=$!
sleep 2
"$TALVEK_PG_CTL" para
sleep "$corte"
"$TALVEK_PG_CTL" arranca
sleep 1
"$clase" "$url&user=profe" orden ana LIC1001.Consigna 71 >/dev/null
estado=0
wait "$pid" || estado=$?
cat "$tmp/run.err"
[ "$estado" -eq 0 ] || { echo "talvek-sim ended with $estado"; exit 1; }
grep -q "sin servidor de la clase" "$tmp/run.err" || { echo "the outage was not told"; exit 1; }

filas=$(q "SELECT count(*) FROM datos WHERE alumno = 'ana'")
distintas=$(q "SELECT count(DISTINCT (sesion, n)) FROM datos WHERE alumno = 'ana'")
# The history takes every sample but the first (the capture counter starts
# at 0, as in the desktop program and with --history).
csv=$(($(wc -l <"$tmp/run.csv") - 1))
echo "history rows: CSV $csv, server $filas ($distintas distinct)"
[ "$filas" -eq $((csv - 1)) ] && [ "$distintas" -eq "$filas" ] || { echo "rows lost or doubled"; exit 1; }
# In order: the server's ids follow the rows' numbers.
desorden=$(q "SELECT count(*) FROM (SELECT n, lag(n) OVER (ORDER BY id) AS antes FROM datos WHERE alumno = 'ana') x WHERE n <= antes")
[ "$desorden" -eq 0 ] || { echo "$desorden rows out of order"; exit 1; }
hecha=$(q "SELECT resultado FROM ordenes")
[ "$hecha" = hecha ] || { echo "the order was not taken: '$hecha'"; exit 1; }
origen=$(q "SELECT origen || ' ' || despues FROM acciones WHERE nombre = 'LIC1001.Consigna'")
[ "$origen" = "instructor 71" ] || { echo "the order's action: '$origen'"; exit 1; }
echo "clase_corte: every row once, in order; the order taken"
