#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND... beside a PostgreSQL server of its own: a cluster made with
# initdb in a temporary folder, listening only on a Unix socket there, run
# by an unprivileged user when this script runs as root (the server refuses
# root), and stopped and removed on the way out, whatever COMMAND did.
#
# COMMAND sees TALVEK_PG_SOCKET (the socket's folder), TALVEK_PG_ADMIN (the
# cluster's superuser, who connects without a password), TALVEK_PG_LOG (the
# server's log, every statement in it), TALVEK_PG_TMP (a folder COMMAND
# may write) and TALVEK_PG_CTL (a script: "para" stops the server at once,
# "arranca" starts it again, for the outage tests). Exits 77 (ctest's skip)
# when the binaries are missing.
#
#   TALVEK_PG_BIN    where initdb, postgres and pg_ctl are
#                    (/usr/lib/postgresql/15/bin)
#   TALVEK_PG_FSYNC  "on" for a server that syncs its commits as a real one
#                    does (the benchmark); the tests run with fsync off.
set -uo pipefail

bin=${TALVEK_PG_BIN:-/usr/lib/postgresql/15/bin}
if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi
for p in initdb postgres pg_ctl; do
  if [ ! -x "$bin/$p" ]; then
    echo "SKIPPED: no PostgreSQL server here ($bin/$p is missing; scripts/install-deps.sh installs postgresql-15)"
    exit 77
  fi
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/talvek-pg-XXXXXX") || exit 1
chmod 755 "$dir"
mkdir -m 700 "$dir/datos" "$dir/prueba"
mkdir -m 755 "$dir/socket"
touch "$dir/servidor.log"
como=()
if [ "$(id -u)" -eq 0 ]; then
  usuario=${TALVEK_PG_USUARIO:-nobody}
  grupo=$(id -gn "$usuario")
  chown "$usuario:$grupo" "$dir/datos" "$dir/socket" "$dir/servidor.log"
  como=(setpriv "--reuid=$usuario" "--regid=$grupo" --clear-groups --)
fi

fin() {
  "${como[@]}" "$bin/pg_ctl" -D "$dir/datos" -m immediate -w stop >/dev/null 2>&1
  rm -rf "$dir"
}
trap fin EXIT
trap 'exit 130' INT TERM

admin=talvek_admin
if ! "${como[@]}" "$bin/initdb" -D "$dir/datos" -U "$admin" --auth-local=trust --auth-host=reject --no-sync \
     -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log" >&2
  exit 1
fi
# The superuser by trust on the socket; everyone else with a password.
printf 'local all %s trust\nlocal all all scram-sha-256\n' "$admin" >"$dir/datos/pg_hba.conf"

fsync=off
[ "${TALVEK_PG_FSYNC:-off}" = on ] && fsync=on
opciones="-k $dir/socket -c listen_addresses= -c fsync=$fsync -c log_statement=all -c log_min_error_statement=info"
if ! "${como[@]}" "$bin/pg_ctl" -D "$dir/datos" -l "$dir/servidor.log" -w -t 60 -o "$opciones" start >/dev/null; then
  cat "$dir/servidor.log" >&2
  exit 1
fi

pg_ctl_como=$(printf '%q ' "${como[@]}" "$bin/pg_ctl")
{
  printf '#!/usr/bin/env bash\n'
  printf 'case "$1" in\n'
  printf '  para) exec %s -D %q -m immediate -w stop >/dev/null ;;\n' "$pg_ctl_como" "$dir/datos"
  printf '  arranca) exec %s -D %q -l %q -w -t 60 -o %q start >/dev/null ;;\n' "$pg_ctl_como" "$dir/datos" \
    "$dir/servidor.log" "$opciones"
  printf '  *) echo "usage: $0 para|arranca" >&2; exit 2 ;;\n'
  printf 'esac\n'
} >"$dir/ctl.sh"
chmod 755 "$dir/ctl.sh"

export TALVEK_PG_SOCKET="$dir/socket" TALVEK_PG_ADMIN="$admin" TALVEK_PG_LOG="$dir/servidor.log" TALVEK_PG_TMP="$dir/prueba"
export TALVEK_PG_CTL="$dir/ctl.sh"
"$@"
