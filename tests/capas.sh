#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers, checked on the include lines: a file may include headers of
# its own library and of the libraries below it, and only the GUI includes
# Qt. Prints each offending line and fails if there is one.
set -euo pipefail
src=${1:?usage: capas.sh SRC_DIR}
cd "$src"
grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' core model analysis logic store runner gui |
awk -v libs="$(ls -d */ | tr -d / | tr '\n' ' ')" '
BEGIN {
  permitidas["core"] = " core "
  permitidas["model"] = " core model "
  permitidas["logic"] = " core model logic "
  permitidas["store"] = " core model store "
  permitidas["analysis"] = " core model analysis "
  permitidas["runner"] = " core model store analysis runner "
  permitidas["gui"] = " core model logic analysis store gui "
  n = split(libs, l, " "); for (i = 1; i <= n; i++) es_lib[l[i]] = 1
}
{
  split($0, campos, ":"); archivo = campos[1]; capa = archivo; sub(/\/.*/, "", capa)
  if (!match($0, /#[[:space:]]*include[[:space:]]*[<"][^">]*[">]/)) next
  inc = substr($0, RSTART, RLENGTH); sub(/^#[^<"]*[<"]/, "", inc); sub(/[">]$/, "", inc)
  if (inc ~ /^Q/ || inc ~ /^qt/) {
    if (capa != "gui") { print $0 ": Qt below the GUI"; mal = 1 }
    next
  }
  raiz = inc; if (sub(/\/.*/, "", raiz) == 0) next
  if (!(raiz in es_lib)) next
  if (index(permitidas[capa], " " raiz " ") == 0) { print $0 ": " capa " may not include " raiz; mal = 1 }
}
END { exit mal }'
