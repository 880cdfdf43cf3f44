#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what TALVEK needs, builds it and runs every test twice: in the
# normal build and in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run. A third build
# leaves the GUI out and must not need Qt at all: it builds every lower layer,
# its programs and its test programs without optimisation (their tests have
# run in the normal build) and runs the programs' own checks. Last, the
# Debian package is made from the normal build and checked as a packager
# would. At the end (also after a failure) each phase's wall time is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

fases=()
inicio_total=$SECONDS
resumen() {
  local estado=$?
  [ ${#fases[@]} -gt 0 ] || return 0
  echo
  echo "test.sh: wall time by phase"
  local f
  for f in "${fases[@]}"; do
    printf '  %-28s %5d s\n' "${f%|*}" "${f##*|}"
  done
  printf '  %-28s %5d s%s\n' "total" $((SECONDS - inicio_total)) "$([ "$estado" -eq 0 ] || echo "  (failed)")"
}
trap resumen EXIT

# fase NAME COMMAND...: runs the command and keeps its wall time.
fase() {
  local nombre=$1 t0=$SECONDS
  shift
  "$@" || { local e=$?; fases+=("$nombre (failed)|$((SECONDS - t0))"); return "$e"; }
  fases+=("$nombre|$((SECONDS - t0))")
}

construye() { cmake --preset "$1" >/dev/null && cmake --build --preset "$1"; }

fase "install" scripts/install-deps.sh

# The trees' flags and the tests each tree runs are the presets'
# (CMakePresets.json), written once.
fase "dev: configure + build" construye dev
fase "dev: test" ctest --preset dev

fase "noqt: configure + build" construye noqt
fase "noqt: test" ctest --preset noqt

fase "asan: configure + build" construye asan
# The preset sets the sanitizers' options (any report fails the test).
fase "asan: test" ctest --preset asan

# The packager's configuration, then the package of the normal build (the
# release preset builds the same objects) and its checks.
fase "package check" scripts/check-package.sh build
