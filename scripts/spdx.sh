#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The license header on every source file: C++ sources and headers under
# src, app, tools, tests and bench, and the shell scripts there, in scripts
# and in .ci. Adds `SPDX-License-Identifier: GPL-3.0-or-later` where it is
# missing (on the first line, or after a script's #! line) and leaves the
# rest alone, so it may be run again at any time.
#   scripts/spdx.sh           add the missing headers
#   scripts/spdx.sh --check   list the files without one; fail if any
set -euo pipefail
cd "$(dirname "$0")/.."
linea='SPDX-License-Identifier: GPL-3.0-or-later'
revisa=false
[ "${1:-}" = --check ] && revisa=true

archivos() {
  find src app tools tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print
  find src app tools tests bench scripts .ci -type f \( -name '*.sh' -o -name run \) -print
}

faltan=0
while IFS= read -r f; do
  head -n 3 "$f" | grep -q "$linea" && continue
  if $revisa; then
    echo "spdx: $f has no license header"
    faltan=1
    continue
  fi
  case $f in
    *.cpp | *.h) sed -i "1i // $linea" "$f" ;;
    *)
      if head -n 1 "$f" | grep -q '^#!'; then sed -i "1a # $linea" "$f"
      else sed -i "1i # $linea" "$f"; fi ;;
  esac
done < <(archivos | LC_ALL=C sort)
exit $faltan
