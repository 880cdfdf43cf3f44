# SPDX-License-Identifier: GPL-3.0-or-later
# The set-up the end-to-end scripts share, sourced with the program's path
# as $1: a private X server on a display of its own choosing, a private
# copy of the program beside a history file of its own (nueva_historia makes
# it afresh), clean-up on exit, and the helpers to find windows, click and
# read pixels.
# Inherited descriptors (a build lock, a test runner's pipes) must not stay
# open in the X server, which may outlive this script if it is killed.
for fd in /proc/$$/fd/*; do
  fd=${fd##*/}
  [ "$fd" -gt 2 ] 2>/dev/null && eval "exec $fd>&-" 2>/dev/null || true
done
origen=$(readlink -f "$1")
im=/usr/bin  # ImageMagick's tools (another `convert` may come first on PATH)
for h in Xvfb xdotool "$im/import" "$im/convert" "$im/compare"; do
  command -v "$h" >/dev/null || { echo "e2e: $h is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

tmp=$(mktemp -d); chmod 700 "$tmp"
# The program reads historia.mdb beside itself: run a copy in the private
# directory, with a history file of its own made as the installer does.
mkdir "$tmp/bin"
cp "$origen" "$tmp/bin/talvek"
programa=$tmp/bin/talvek
nueva_historia() {
  rm -f "$tmp/bin/historia.mdb"*
  "$(dirname "$origen")/talvek-initdb" "$tmp/bin/historia.mdb" --password e2e-clv --master-password Clave >/dev/null
}
nueva_historia
# The X server picks a free display itself and writes its number to fd 5:
# no reset when the last client leaves (a program started right after a
# previous one ends would find the server resetting and fail to connect);
# no race with another test starting a server at the same moment.
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$tmp/pantalla" >"$tmp/xvfb.log" 2>&1 & xpid=$!
apid=""
fin() {
  [ -n "$apid" ] && kill "$apid" 2>/dev/null
  kill "$xpid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap fin EXIT
for _ in $(seq 300); do [ -s "$tmp/pantalla" ] && break; sleep 0.1; done
d=$(tr -dc 0-9 <"$tmp/pantalla")
[ -n "$d" ] || { echo "e2e: the X server did not start"; cat "$tmp/xvfb.log"; exit 1; }
export DISPLAY=:$d XDG_RUNTIME_DIR=$tmp QT_QPA_PLATFORM=xcb
# A home of its own: settings (the main menu's remembered place) and a
# database that the user's own runs left must not steer a test.
unset TALVEK_HISTORIA XDG_DATA_HOME XDG_CONFIG_HOME
export HOME=$tmp/casa
mkdir -m 700 "$HOME"
# The interface's language as the main menu keeps it: Spanish, or the one
# TALVEK_E2E_IDIOMA names (en), whatever the machine's locale says.
mkdir -p "$HOME/.config/talvek"
printf '[General]\nidioma=%s\n' "${TALVEK_E2E_IDIOMA:-es}" >"$HOME/.config/talvek/TALVEK.conf"
# A sanitizer build reports leaks at exit; those of system libraries are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan-sistema.supp"

falla() {
  echo "e2e: $*"
  "$im/import" -window root "$tmp/fallo.png" 2>/dev/null && cp "$tmp/fallo.png" "${TMPDIR:-/tmp}/talvek-e2e-fallo.png" &&
    echo "e2e: screenshot in ${TMPDIR:-/tmp}/talvek-e2e-fallo.png"
  echo "--- program output"; cat "$tmp/app.log"
  exit 1
}
ventanas() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
# Runs "$@" every 0.1 s until it succeeds, for at most $1 seconds, and
# fails when the time runs out. The waits end as soon as the condition
# holds, so the limits are generous: a loaded machine may be slow.
hasta() {
  local fin=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -lt "$fin" ] || return 1
    sleep 0.1
  done
}
hay_ventanas() { [ "$(ventanas "$1" | wc -l)" -ge "$2" ]; }  # name, how many
sin_ventana() { [ -z "$(ventanas "$1")" ]; }
espera_ventana() {  # name, how many
  hasta 30 hay_ventanas "$1" "$2" || falla "no window '$1' appeared"
}
geometria() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
pulsa() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
# A click whose effect the next step waits for: no pause after it.
clic() { xdotool mousemove "$1" "$2" click 1; }
pixel() { "$im/convert" "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
# The whole screen, into $tmp/pantalla.png.
pantalla() { "$im/import" -window root "$tmp/pantalla.png"; }
# Colour $4 (#RRGGBB) somewhere in $tmp/pantalla.png's column $1, rows $2 to $3.
color_en_columna() {
  case "$("$im/convert" "$tmp/pantalla.png" -crop "1x$(($3 - $2 + 1))+$1+$2" -depth 8 txt:-)" in
    *"$4 "*) return 0 ;;
  esac
  return 1
}
# Colour $3 in the strip chart's newest column between surface rows $1
# and $2, on a fresh screenshot.
pluma_en() { pantalla; color_en_columna $((ex + 542)) $((ey + $1)) $((ey + $2)) "$3"; }

# The strip chart (surface pixels 10..542 x 383..515 of the exercise surface
# at ex, ey; its newest column 542) moves (it does once a simulated
# second); the whole screen is then in $tmp/pantalla.png. $1 names the
# check in the failure.
tira_se_mueve() {
  chart="533x133+$((ex + 10))+$((ey + 383))"
  "$im/import" -window root -crop "$chart" "$tmp/a.png"
  hasta 30 tira_distinta || falla "$1: the strip chart did not move ($distintos pixels changed)"
  pantalla
}
tira_distinta() {
  "$im/import" -window root -crop "$chart" "$tmp/b.png"
  distintos=$("$im/compare" -metric AE "$tmp/a.png" "$tmp/b.png" null: 2>&1 || true)
  [ "${distintos%% *}" -gt 0 ] 2>/dev/null
}
terminado() { ! kill -0 "$apid" 2>/dev/null; }
# Presses the main menu's "Salir" ($menu): the program must end, with status 0.
sale_por_el_menu() {
  geometria "$menu"
  clic $((X + WIDTH - 67)) $((Y + HEIGHT - 27))
  hasta 20 terminado || falla "the program did not end on Salir"
  estado=0; wait "$apid" || estado=$?; apid=""
  [ $estado -eq 0 ] || falla "the program ended with status $estado"
}
