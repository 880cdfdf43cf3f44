#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The three programs' manners on the command line: --version and --help
# print and exit 0 (talvek's without a display), an unknown option exits 2
# with one line naming it. Usage: programas.sh TALVEK_SIM TALVEK_INITDB [TALVEK]
set -uo pipefail
sim=$1 initdb=$2 talvek=${3:-}
mal=0
espera() {  # what, expected status, expected first line (a pattern), command...
  local que=$1 estado=$2 patron=$3; shift 3
  local salida; salida=$("$@" 2>&1); local e=$?
  if [ "$e" != "$estado" ] || ! grep -Eq "$patron" <<<"$(head -n 1 <<<"$salida")"; then
    echo "programas: $que: status $e (expected $estado), output:"; echo "$salida"; mal=1
  fi
}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
espera "talvek-sim --version" 0 '^talvek-sim [0-9]+\.[0-9]+$' "$sim" --version
# The language follows the locale (English only when it names English) or
# --idioma; the option names are the same in both.
espera "talvek-sim --help (Spanish)" 0 '^uso: talvek-sim ' env LC_ALL= LC_MESSAGES= LANG=es_ES.UTF-8 "$sim" --help
espera "talvek-sim --help (C locale)" 0 '^uso: talvek-sim ' env LC_ALL=C "$sim" --help
espera "talvek-sim --help (English)" 0 '^usage: talvek-sim ' env LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 "$sim" --help
espera "talvek-sim --idioma en --help" 0 '^usage: talvek-sim ' env LC_ALL=C "$sim" --idioma en --help
espera "talvek-sim --idioma es --help" 0 '^uso: talvek-sim ' env LC_ALL=en_GB.UTF-8 "$sim" --help --idioma es
espera "talvek-sim --idioma without a language" 2 "^talvek-sim: la opción --idioma necesita un valor" env LC_ALL=C "$sim" --idioma
espera "talvek-sim --idioma fr" 2 "^talvek-sim: --idioma 'fr': expected es or en" env LC_ALL=en_US.UTF-8 "$sim" --idioma fr
espera "talvek-sim unknown option" 2 "^talvek-sim: .*'--nada'" "$sim" --exercise 1 --nada
espera "talvek-sim unknown option (English)" 2 "^talvek-sim: unknown option '--nada'" "$sim" --idioma en --exercise 1 --nada
espera "talvek-initdb --version" 0 '^talvek-initdb [0-9]+\.[0-9]+$' "$initdb" --version
espera "talvek-initdb --help" 0 '^usage: talvek-initdb ' env LC_ALL=en_US.UTF-8 "$initdb" --help
espera "talvek-initdb --help (Spanish)" 0 '^uso: talvek-initdb ' env LC_ALL=es_ES.UTF-8 "$initdb" --help
espera "talvek-initdb unknown option" 2 "^talvek-initdb: unknown option '--nada'" "$initdb" --idioma en "$tmp/h.mdb" --nada
espera "talvek-initdb unknown option (Spanish)" 2 "^talvek-initdb: opción desconocida '--nada'" env LC_ALL=C "$initdb" "$tmp/h.mdb" --nada
if [ -n "$talvek" ]; then
  # The program looks for historia.mdb beside itself, and the build folder
  # may hold one that a run of the program made there: run a copy from a
  # private folder, so only what this script puts there is beside it.
  mkdir -p "$tmp/bin" && cp "$talvek" "$tmp/bin/talvek" && talvek=$tmp/bin/talvek
  # No display at all, and a made-up home: the search says where a new
  # database would go; nothing is made.
  # A Spanish locale: the texts below are the Spanish ones.
  sin=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u TALVEK_HISTORIA -u XDG_DATA_HOME -u LC_ALL -u LC_MESSAGES
    LANG=es_ES.UTF-8 HOME="$tmp/casa")
  espera "talvek --version" 0 '^talvek [0-9]+\.[0-9]+$' "${sin[@]}" "$talvek" --version
  "${sin[@]}" "$talvek" --version | grep -qx "Base de datos: ninguna; la del usuario se crearía en $tmp/casa/.local/share/talvek/historia.mdb" ||
    { echo "programas: talvek --version does not say where the database would go"; mal=1; }
  espera "talvek --help" 0 '^Uso: talvek ' "${sin[@]}" "$talvek" --help
  # The help follows the locale, and --idioma over it.
  espera "talvek --help in English" 0 '^Usage: talvek ' "${sin[@]}" LANG=en_US.UTF-8 "$talvek" --help
  espera "talvek --help, LC_ALL over LANG" 0 '^Uso: talvek ' "${sin[@]}" LANG=en_US.UTF-8 LC_ALL=es_ES.UTF-8 "$talvek" --help
  espera "talvek --idioma en --help" 0 '^Usage: talvek ' "${sin[@]}" "$talvek" --idioma en --help
  espera "talvek --idioma xx" 2 "^talvek: la opción --idioma necesita es o en" "${sin[@]}" "$talvek" --idioma xx
  espera "talvek unknown option" 2 "^talvek: opción desconocida '--nada'" "${sin[@]}" "$talvek" --nada
  espera "talvek stray argument" 2 "^talvek: argumento inesperado 'x'" "${sin[@]}" "$talvek" x
  espera "talvek --historia without a file" 2 "^talvek: la opción --historia necesita un archivo" \
    "${sin[@]}" "$talvek" --historia
  [ -e "$tmp/casa" ] && { echo "programas: talvek made something in the user's home"; mal=1; }
  # With a database beside the program (as the first start leaves one when
  # the program's folder is writable), that is the one it names.
  "$initdb" "$tmp/bin/historia.mdb" >/dev/null ||
    { echo "programas: talvek-initdb could not make a database beside the program"; mal=1; }
  "${sin[@]}" "$talvek" --version | grep -qx "Base de datos: $tmp/bin/historia.mdb (junto al programa)" ||
    { echo "programas: talvek --version does not name the database beside the program"; mal=1; }
fi
exit $mal
