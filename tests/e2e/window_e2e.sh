#!/usr/bin/env bash
# End-to-end test of the desktop window under a virtual X server (Xvfb):
#   1. start the game on an empty data directory, click through to question 1 as a player
#      would (the route and the click positions come from the headless driver), answer it
#      correctly, go back to the tier grid and take a screenshot of the window;
#   2. close the window (SIGTERM, which the game handles as closing it) and check it exits 0;
#   3. start again on the same data directory, open the same tier and take another screenshot:
#      it must show the same board, which must differ from the board of a fresh game (the
#      mark of question 1 is there), and the headless driver must see the mark as active;
#   4. on a new data directory, play a question with key presses only (Tab, Shift+Tab, Enter,
#      an arrow, the answer's number key, Escape); after each stretch the window must show
#      what the headless driver shows after the same keys (the focus ring on the same
#      control, the same result), and the answer must be saved.
# Runs without a sound card (SDL_AUDIODRIVER=dummy) and with SDL's software renderer, so it
# needs no GPU.
#
# usage: tests/e2e/window_e2e.sh BUILD_DIR_OR_BINARY
#   e.g. tests/e2e/window_e2e.sh build/debug
# Exit status: 0 passed, 1 failed (also when a tool it needs is missing: ./test installs them).
set -euo pipefail

target="${1:?usage: $0 BUILD_DIR_OR_BINARY}"
if [[ -d "$target" ]]; then GAME="$target/frontends/estrellas"; else GAME="$target"; fi
GAME="$(cd "$(dirname "$GAME")" && pwd)/$(basename "$GAME")"
[[ -x "$GAME" ]] || { echo "window_e2e: no game binary at $GAME" >&2; exit 1; }

for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null ||
    { echo "window_e2e: FAILED: '$tool' is not installed (Debian packages xvfb, xdotool, imagemagick; ./test installs them)" >&2; exit 1; }
done

WIDTH=540
HEIGHT=960
QUESTION=1
limit=$((WIDTH * HEIGHT / 500))  # pixels two screenshots of one screen may differ by: 0.2 %
WORK="$(mktemp -d "${TMPDIR:-/tmp}/estrellas-window-e2e.XXXXXX")"
DATA="$WORK/data"
xvfb_pid=""
game_pid=""

# shellcheck source=../support/start_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/start_xvfb.sh"
cleanup() {
  stop_started
  if [[ "${KEEP_E2E_FILES:-0}" == 1 ]]; then echo "window_e2e: files kept in $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() {
  echo "window_e2e: FAILED: $*" >&2
  [[ -f "$WORK/game.log" ]] && sed 's/^/  game: /' "$WORK/game.log" >&2
  exit 1
}
step() { echo "window_e2e: $*"; }

export SDL_AUDIODRIVER=dummy
export SDL_RENDER_DRIVER=software

# --- the headless driver tells where things are -------------------------------------------

headless() {  # headless DATA_DIR: runs the script on standard input
  "$GAME" --headless --data-dir "$1" --script -
}

# The controls a player taps to answer question N correctly, from wherever a fresh game starts:
# the route the headless driver's "answer" command takes ("BotonJugar > ... > Pregunta1Respuesta4").
route_to_answer() {
  local out
  out="$(printf 'answer %s co\nquit\n' "$1" | headless "$WORK/route-data")" || fail "headless answer: $out"
  sed -n 's/^ok: answer [0-9]* co (\(.*\))$/\1/p' <<<"$out" | head -n 1 | sed 's/ > /\n/g'
}

# Centre of a named object on a 540 x 960 window, from the headless driver's "rect NAME".
centre_of() {
  local out
  out="$(printf 'rect %s\nquit\n' "$1" | headless "$WORK/layout-data")" || fail "headless rect $1: $out"
  local line
  line="$(head -n 1 <<<"$out")"
  [[ "$line" =~ ^(-?[0-9.]+)\ (-?[0-9.]+)$ ]] || fail "cannot read the centre of $1 from '$line'"
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

# --- the virtual display and the window -----------------------------------------------------

start_display() {
  start_xvfb "$WIDTH" "$HEIGHT" "$WORK/xvfb.log" || fail "cannot start Xvfb (see $WORK/xvfb.log)"
}

WINDOW=""
WIN_X=0
WIN_Y=0
WIN_W=$WIDTH
WIN_H=$HEIGHT

# Starts the game and waits for its window; 1 when the game ended before showing one. The
# pointer rests in the bottom left corner, where no control is (no hover).
launch_game() {
  xdotool mousemove 2 "$((HEIGHT - 2))"
  "$GAME" --data-dir "$DATA" --size "${WIDTH}x${HEIGHT}" >>"$WORK/game.log" 2>&1 &
  game_pid=$!
  WINDOW=""
  for _ in $(seq 100); do
    WINDOW="$(xdotool search --name '^Estrellas$' 2>/dev/null | head -n 1 || true)"
    [[ -n "$WINDOW" ]] && return 0
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid" 2>/dev/null || true
      game_pid=""
      return 1
    fi
    sleep 0.1
  done
  fail "no window appeared within 10 s"
}

start_game() {
  if ! launch_game; then
    # A virtual server that has only just come up can refuse the very first connection; the
    # game then rightly says it found no display. Once more, and a second refusal fails.
    grep -q "no display found" "$WORK/game.log" || fail "the game exited before showing its window"
    step "the display refused the game once; starting it again"
    sleep 0.5
    launch_game || fail "the game exited before showing its window"
  fi
  local geometry
  geometry="$(xdotool getwindowgeometry --shell "$WINDOW")"
  WIN_X="$(sed -n 's/^X=//p' <<<"$geometry")"
  WIN_Y="$(sed -n 's/^Y=//p' <<<"$geometry")"
  WIN_W="$(sed -n 's/^WIDTH=//p' <<<"$geometry")"
  WIN_H="$(sed -n 's/^HEIGHT=//p' <<<"$geometry")"
  [[ "$WIN_W" -gt 0 && "$WIN_H" -gt 0 ]] || fail "the window has no size"
  # Input only once the window shows the main menu as the headless driver draws it: on a loaded
  # machine a window can be mapped seconds before its first frame, and a click sent before the
  # game reads its events can be lost (every later click then lands on the wrong screen).
  local drawn
  drawn="$(capture_like window_shot "$WORK/started.png" "$WORK/menu-headless.png")"
  [[ "$drawn" =~ ^[0-9]+$ && "$drawn" -le "$limit" ]] || fail "the window never showed the main menu ($drawn pixels differ)"
}

stop_game() {
  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [[ "$status" -eq 0 ]] || fail "the game exited with status $status after being closed"
}

declare -A CENTRES=()
find_centres() {
  local name
  for name in "$@"; do
    [[ "$name" == back || -n "${CENTRES[$name]:-}" ]] && continue
    CENTRES[$name]="$(centre_of "$name")"
  done
}

# Clicks the named object: its 540 x 960 centre mapped onto the window as the game maps its
# canvas (uniform scale, centred).
click() {
  local cx cy
  read -r cx cy <<<"${CENTRES[$1]}"
  local pos
  pos="$(awk -v cx="$cx" -v cy="$cy" -v x="$WIN_X" -v y="$WIN_Y" -v w="$WIN_W" -v h="$WIN_H" 'BEGIN {
    s = (w / 540 < h / 960) ? w / 540 : h / 960
    printf "%d %d", x + (w - 540 * s) / 2 + cx * s, y + (h - 960 * s) / 2 + cy * s }')"
  step "click $1 at $pos"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $pos click 1
  sleep 0.6
}

# Key presses only (the window has the keyboard: no window manager, the pointer is over it).
keys() {
  local key
  for key in "$@"; do
    step "key $key"
    xdotool key "$key"
    sleep 0.4
  done
}

press_back() {
  step "back (Escape)"
  xdotool key Escape
  sleep 0.6
}

# Taps each control of a route ("back" is the Escape key).
follow() {
  local name
  for name in "$@"; do
    if [[ "$name" == back ]]; then press_back; else click "$name"; fi
  done
}

screenshot() {
  # The mouse rests on the bare bottom-left corner, so no control is drawn hovered. No --sync:
  # it waits for the pointer to move, which costs seconds when it is already there.
  xdotool mousemove $((WIN_X + 2)) $((WIN_Y + WIN_H - 2))
  sleep 1
  import -window root "$1"
}

# Pixels that differ between two screenshots (a small colour fuzz absorbs nothing but noise).
differing_pixels() {
  compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 || true
}

# capture_like CAPTURE FILE EXPECTED: runs "CAPTURE FILE" (screenshot, or window_shot) until the
# window shows what EXPECTED shows (at most $limit pixels differ) or 15 s have passed, and
# prints the pixels that differ in the last one. A machine loaded by a parallel build can take
# seconds to handle the input and draw; the window is never compared before it had the time.
capture_like() {
  local capture=$1 file=$2 expected=$3 drawn=""
  for _ in $(seq 15); do
    "$capture" "$file"
    drawn="$(differing_pixels "$file" "$expected")"
    [[ "$drawn" =~ ^[0-9]+$ && "$drawn" -le "$limit" ]] && break
    sleep 0.5
  done
  echo "$drawn"
}

# settled_screenshot FILE: screenshots until two in a row show the same (the screen has come
# to rest), at most 15.
settled_screenshot() {
  screenshot "$1"
  local drawn
  for _ in $(seq 14); do
    screenshot "$WORK/settling.png"
    drawn="$(differing_pixels "$1" "$WORK/settling.png")"
    mv "$WORK/settling.png" "$1"
    [[ "$drawn" =~ ^[0-9]+$ && "$drawn" -le "$limit" ]] && return 0
  done
}

# The game's window alone (the wide display is larger than it).
window_shot() {
  import -window "$WINDOW" "$1"
}

# --- the test -------------------------------------------------------------------------------

mkdir -p "$DATA"
mapfile -t ROUTE < <(route_to_answer "$QUESTION")
[[ "${#ROUTE[@]}" -ge 2 ]] || fail "the headless driver gave no route to question $QUESTION"
GRID_ROUTE=("${ROUTE[@]:0:${#ROUTE[@]}-2}")  # the route up to the tier grid
step "route: ${ROUTE[*]}"
find_centres "${ROUTE[@]}"

# The main menu of a fresh game, which the window must show before it is given any input.
printf 'wait 1.5\nscreenshot %s\nquit\n' "$WORK/menu-headless.png" | headless "$WORK/menu-data" >/dev/null ||
  fail "the headless driver could not draw the main menu"

start_display
step "display $DISPLAY"

# A fresh game's tier grid, to prove later that the answer changed what the board shows.
FRESH_DATA="$DATA"
DATA="$WORK/fresh-data"
mkdir -p "$DATA"
start_game
follow "${GRID_ROUTE[@]}"
settled_screenshot "$WORK/fresh-board.png"
stop_game
DATA="$FRESH_DATA"

step "first run"
start_game
follow "${ROUTE[@]}"
press_back
settled_screenshot "$WORK/board-before.png"
stop_game
[[ -f "$DATA/datos.dat" ]] || fail "no save file in $DATA after answering"

step "second run"
start_game
follow "${GRID_ROUTE[@]}"
same="$(capture_like screenshot "$WORK/board-after.png" "$WORK/board-before.png")"
stop_game

changed="$(differing_pixels "$WORK/fresh-board.png" "$WORK/board-after.png")"
step "board before/after restart: $same pixels differ; fresh/answered board: $changed pixels differ"
[[ "$same" =~ ^[0-9]+$ && "$changed" =~ ^[0-9]+$ ]] || fail "cannot compare the screenshots ($same, $changed)"
[[ "$same" -le "$limit" ]] || fail "the board after the restart differs from the board before it ($same pixels)"
[[ "$changed" -gt "$limit" ]] || fail "answering question $QUESTION did not change the board ($changed pixels)"

out="$(printf 'expect-active Pregunta%sPalomaCorrecto\nquit\n' "$QUESTION" | headless "$DATA")" ||
  fail "after the window runs, the headless driver disagrees: $out"

# The headless screenshot of the same board is what the window showed, pixel for pixel.
cp -r "$DATA" "$WORK/copy-data"
{
  for name in "${GRID_ROUTE[@]}"; do [[ "$name" == back ]] && echo back || echo "tap $name"; done
  echo "wait 1.5"
  echo "screenshot $WORK/board-headless.png"
  echo quit
} | headless "$WORK/copy-data" >/dev/null || fail "the headless driver could not take the same screenshot"
drawn="$(differing_pixels "$WORK/board-after.png" "$WORK/board-headless.png")"
step "window/headless screenshot of the board: $drawn pixels differ"
[[ "$drawn" =~ ^[0-9]+$ && "$drawn" -le "$limit" ]] || fail "the window and the headless screenshot differ ($drawn)"
# --- keys only ------------------------------------------------------------------------------

# Each stretch of keys as xdotool names them, and the same keys for the headless driver.
KEY_STRETCHES=("Tab Tab" "shift+Tab shift+Tab Return Return Right" "Return 1" "Escape")
HEADLESS_STRETCHES=("TAB TAB" "SHIFT+TAB SHIFT+TAB ENTER ENTER RIGHT" "ENTER 1" "ESC")
# What each stretch leaves focused, checked by the headless driver.
FOCUSED_AFTER=(BotonPartida Pregunta2 Pantalla2BloqueadaCorrectoBotonSiguiente Pregunta2)

step "keys only"
DATA="$WORK/keys-data"
mkdir -p "$DATA" "$WORK/keys-headless"
# The pointer rests in the bottom left corner, where no control is (no hover), before the
# window opens under it.
xdotool mousemove 2 "$((HEIGHT - 2))"
sleep 0.2
start_game
headless_keys=()
for i in "${!KEY_STRETCHES[@]}"; do
  # shellcheck disable=SC2206
  keys ${KEY_STRETCHES[$i]}
  for k in ${HEADLESS_STRETCHES[$i]}; do headless_keys+=("key $k"); done
  {
    printf '%s\n' "${headless_keys[@]}"
    echo "expect-focused ${FOCUSED_AFTER[$i]}"
    echo "wait 1.5"
    echo "screenshot $WORK/keys-headless-$i.png"
    echo quit
  } | headless "$WORK/keys-headless/$i" >"$WORK/keys-headless-$i.log" 2>&1 ||
    fail "the headless driver could not follow the keys: $(tail -n 3 "$WORK/keys-headless-$i.log")"
  drawn="$(capture_like screenshot "$WORK/keys-window-$i.png" "$WORK/keys-headless-$i.png")"
  step "after '${KEY_STRETCHES[$i]}' (focus on ${FOCUSED_AFTER[$i]}): window/headless $drawn pixels differ"
  [[ "$drawn" =~ ^[0-9]+$ && "$drawn" -le "$limit" ]] ||
    fail "after the keys '${KEY_STRETCHES[$i]}' the window differs from the headless driver ($drawn pixels)"
done
stop_game
out="$(printf 'expect-progress Pregunta2CorrectaIncorrecta "co"\nquit\n' | headless "$DATA")" ||
  fail "the answer given with the keys was not saved: $out"

# --- the window turned on its side ------------------------------------------------------------
# The upright window is resized to 960 x 540 on a display big enough for both: it shows the wide
# arrangement as the headless driver draws it at that size, and a click where the wide menu has
# Jugar opens the tier selector.
step "wide window"
stop_started
xvfb_pid=""
start_xvfb 960 960 "$WORK/xvfb-wide.log" || fail "cannot start a 960x960 Xvfb"
DATA="$WORK/wide-data"
mkdir -p "$DATA" "$WORK/wide-headless"
xdotool mousemove 2 958
start_game
xdotool windowmove "$WINDOW" 0 0 windowsize "$WINDOW" 960 540
sleep 1
read -r WIN_W WIN_H < <(xdotool getwindowgeometry --shell "$WINDOW" | sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | paste -sd ' ')
[[ "$WIN_W" == 960 && "$WIN_H" == 540 ]] || fail "the window did not take 960 x 540 (it is $WIN_W x $WIN_H)"
printf 'window 960x540\nwait 1.5\nscreenshot %s\ntap BotonJugar\nwait 1.5\nscreenshot %s\nquit\n' \
  "$WORK/wide-menu-headless.png" "$WORK/wide-selector-headless.png" | headless "$WORK/wide-headless/shots" >/dev/null ||
  fail "the headless driver could not draw the wide screens"
drawn="$(capture_like window_shot "$WORK/wide-menu-window.png" "$WORK/wide-menu-headless.png")"
step "wide menu: window/headless $drawn pixels differ"
[[ "$drawn" =~ ^[0-9]+$ && "$drawn" -le "$limit" ]] || fail "the wide menu in the window differs from the headless driver ($drawn pixels)"
read -r cx cy < <(printf 'window 960x540\nrect BotonJugar\nquit\n' | headless "$WORK/wide-headless/rect" | grep -E '^[0-9]+ [0-9]+$')
step "click BotonJugar at $cx $cy of the wide window"
xdotool mousemove --window "$WINDOW" "$cx" "$cy" click 1
xdotool mousemove 2 958
drawn="$(capture_like window_shot "$WORK/wide-selector-window.png" "$WORK/wide-selector-headless.png")"
step "wide selector: window/headless $drawn pixels differ"
[[ "$drawn" =~ ^[0-9]+$ && "$drawn" -le "$limit" ]] || fail "the wide selector in the window differs from the headless driver ($drawn pixels)"
stop_game
step "passed"
