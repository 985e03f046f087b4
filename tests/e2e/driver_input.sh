#!/usr/bin/env bash
# driver_input.sh GAME [SAVETOOL]: what the headless driver does with awkward scripts and set-ups. Each row:
# a name, how the data directory is set up, the script (printf format), the exit status and a
# regex the output must match.
set -uo pipefail
game="$(realpath "$1")"
savetool="${2:+$(realpath "$2")}"
work="$(mktemp -d "${TMPDIR:-/tmp}/estrellas-driver.XXXXXX")"
trap 'rm -rf "$work"' EXIT

failures=0
check() {
  local name="$1" setup="$2" script="$3" want_status="$4" want_output="$5"
  local data="$work/$name"
  case "$setup" in
    empty) ;;
    file) : >"$data" ;;
    garbage) mkdir -p "$data" && printf 'esto no es una partida' >"$data/datos.dat" ;;
    # A save file behind a link to a drive that is not there: it cannot be read, so no save may replace it.
    dangling) mkdir -p "$data" && ln -s "$work/unmounted/datos.dat" "$data/datos.dat" ;;
  esac
  local output status
  output="$(cd "$work" && printf "$script" | "$game" --headless --data-dir "$data" --script - 2>&1)"
  status=$?
  if [[ $status -ne $want_status ]] || ! grep -Eq -- "$want_output" <<<"$output"; then
    echo "FAIL $name: status $status (want $want_status), output:"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check save-error-fails-the-command dangling 'expect-error cannot load\npress GuardadoManual\ntap BotonJugar\n' 1 \
  "failed: line 2: press GuardadoManual: the game reported an error: .*cannot save the progress"
check save-error-at-the-end-fails dangling 'expect-error cannot load\npress GuardadoManual\n' 1 \
  "failed: line 2: press GuardadoManual: the game reported an error"
check expected-error-is-accepted dangling \
  'expect-error cannot load\npress GuardadoManual\nexpect-error cannot save\ntap BotonJugar\n' 0 \
  "ok: expect-error cannot save"
# While saves wait, every save fails (no confirmation) and a notice stays on every screen.
check saving-waits-stays-shown dangling \
  'expect-error cannot load\nexpect-shown No se puede leer la partida guardada\npress GuardadoManual\nexpect-error cannot save\npress GuardadoManual\nexpect-error cannot save\nexpect-inactive AvisoPartidaGuardada\ntap BotonJugar\nexpect-shown No se puede leer la partida guardada\n' 0 \
  "ok: expect-shown No se puede leer la partida guardada"
for name in save-error-fails-the-command save-error-at-the-end-fails expected-error-is-accepted saving-waits-stays-shown; do
  [[ -L "$work/$name/datos.dat" ]] || { echo "FAIL $name: the unreadable save was replaced"; failures=$((failures + 1)); }
done
# The game never runs without the lock on its data directory.
check data-directory-that-cannot-be-locked file 'tap BotonJugar\n' 3 \
  "does not run without the lock on its data directory"
check expect-error-without-an-error empty 'tap BotonJugar\nexpect-error cannot save\n' 1 \
  "failed: line 2: expect-error cannot save: no error containing 'cannot save'"
check byte-order-mark-is-skipped empty '\xef\xbb\xbftap BotonJugar\nexpect-visible SelectorDeDificultad\n' 0 \
  "ok: expect-visible SelectorDeDificultad"
check nul-byte-is-refused empty 'tap BotonJugar\n\000\n' 1 "failed: line 2: holds a NUL byte"
check screenshot-into-a-missing-folder empty "screenshot $work/no-such-folder/x.png\n" 1 \
  "failed: line 1: .*the folder $work/no-such-folder does not exist"
check expect-text-needs-a-text empty 'expect-text EstrellasGanadasText\n' 1 "expect-text needs the text"
check expect-text-empty-label empty 'expect-text TituloJuegoTexto ""\n' 1 "reads \"Estrellas\", not \"\""
check unreadable-save-at-start-up garbage 'tap BotonJugar\n' 1 \
  "failed: at start-up: the game reported an error: .*cannot load the progress"
check start-up-error-accepted garbage 'expect-error cannot load\ntap BotonJugar\n' 0 "ok: tap BotonJugar"
check last-line-without-newline empty 'tap BotonJugar\nexpect-visible MenuPrincipal' 1 \
  "failed: line 2: expect-visible MenuPrincipal: 'MenuPrincipal' is not visible"
check crlf-line-ends empty 'tap BotonJugar\r\nexpect-visible SelectorDeDificultad\r\n' 0 \
  "ok: expect-visible SelectorDeDificultad"
check frames-states-its-limit empty 'frames 99999999999\n' 1 "frames needs a whole number of frames from 0 to 10368000"
check expect-progress-wants-a-plain-value empty 'expect-progress EstrellasGanadas [[0]]\n' 1 \
  "expect-progress wants a JSON value"
mkdir -p "$work/a-folder"
check screenshot-over-a-folder empty "screenshot $work/a-folder\n" 1 "exists and is not a regular file"
ln -s "$work/victim.png" "$work/link.png" && : >"$work/victim.png"
check screenshot-over-a-link empty "screenshot $work/link.png\n" 1 "exists and is not a regular file"
[[ -L "$work/link.png" && ! -s "$work/victim.png" ]] || { echo "FAIL the screenshot replaced a link"; failures=$((failures + 1)); }
# A picture is never written into the data directory (over the save, say).
check screenshot-into-the-data-directory empty "screenshot $work/screenshot-into-the-data-directory/datos.dat\n" 1 \
  "is inside the data directory"
[[ -e "$work/screenshot-into-the-data-directory/datos.dat" ]] &&
  { echo "FAIL the screenshot wrote into the data directory"; failures=$((failures + 1)); }
# The picture's temporary file is its own: a file named like the old one is left alone.
printf 'otro' >"$work/shot.png.tmp"
check screenshot-leaves-other-files empty "screenshot $work/shot.png\n" 0 "ok: screenshot"
[[ "$(cat "$work/shot.png.tmp")" == otro ]] || { echo "FAIL the screenshot removed shot.png.tmp"; failures=$((failures + 1)); }

# Started without standard input, output and error, the game opens /dev/null on them: nothing it
# writes there lands in a file it opened (the old lock file took descriptor 1 and got the output).
printf 'answer 1 co\n' >"$work/closed.script"
"$game" --headless --data-dir "$work/closed" --script "$work/closed.script" <&- >&- 2>&-
status=$?
if [[ $status -ne 0 ]] || grep -rqa "ok:" "$work/closed"; then
  echo "FAIL closed-standard-descriptors: status $status, data directory: $(ls -A "$work/closed")"
  failures=$((failures + 1))
else
  echo "ok   closed-standard-descriptors"
fi

# dump prints what savetool dump prints for the saved file.
if [[ -n "$savetool" ]]; then
  data="$work/dump"
  dumped="$(printf 'answer 1 co\nanswer 2 in\ndump\n' | "$game" --headless --data-dir "$data" --script - |
            sed -n '/^{/,/^}/p')"
  if [[ "$dumped" != "$("$savetool" dump "$data/datos.dat")" ]]; then
    echo "FAIL dump differs from savetool dump"; failures=$((failures + 1))
  else
    echo "ok   dump-matches-savetool"
  fi
fi
"$game" --headless --data-dir "$work/x" --script "$work/no-such-script" >/dev/null 2>&1
[[ $? -eq 2 ]] && echo "ok   missing-script-exits-2" || { echo "FAIL missing script"; failures=$((failures + 1)); }
"$game" --headless --data-dir "$work/x" --script "$work/a-folder" >/dev/null 2>&1
[[ $? -eq 2 ]] && echo "ok   folder-as-script-exits-2" || { echo "FAIL folder as script"; failures=$((failures + 1)); }
head -c 1100000 /dev/zero | tr '\0' 'x' >"$work/long.script"
output="$("$game" --headless --data-dir "$work/x" --script "$work/long.script" 2>&1)"
[[ $? -eq 1 && "$output" == *"line 1: longer than 1048576 bytes"* ]] &&
  echo "ok   overlong-line-is-refused" || { echo "FAIL overlong line"; failures=$((failures + 1)); }

# A new process keeps the window's shape: after restart the wide arrangement is laid out again.
positions="$(printf 'window 960x540\nrect BotonJugar\nrestart\nrect BotonJugar\n' |
             "$game" --headless --data-dir "$work/restart-wide" --script - 2>&1 | grep -E '^-?[0-9]+ -?[0-9]+$')"
upright="$(printf 'rect BotonJugar\n' | "$game" --headless --data-dir "$work/restart-upright" --script - 2>&1 |
           grep -E '^-?[0-9]+ -?[0-9]+$')"
if [[ $(wc -l <<<"$positions") -eq 2 && "$(sed -n 1p <<<"$positions")" == "$(sed -n 2p <<<"$positions")" &&
      "$(sed -n 1p <<<"$positions")" != "$upright" ]]; then
  echo "ok   restart-keeps-the-window-shape"
else
  echo "FAIL restart-keeps-the-window-shape: wide before and after restart: $positions; upright: $upright"
  failures=$((failures + 1))
fi

# An empty --data-dir (an unset variable in a script) is refused: it never means the default.
# (Run with a private home: a game that took it for the default would write only there.)
printf 'quit\n' >"$work/quit.script"
output="$(HOME="$work/home" XDG_DATA_HOME="$work/home/data" "$game" --headless --data-dir "" --script "$work/quit.script" 2>&1)"
[[ $? -eq 2 && "$output" == *"--data-dir needs a directory"* ]] &&
  echo "ok   empty-data-dir-is-refused" || { echo "FAIL empty --data-dir: $output"; failures=$((failures + 1)); }

# A picture is never written into the data directory of another running copy.
mkfifo "$work/first.script"
"$game" --headless --data-dir "$work/held" --script "$work/first.script" >"$work/first.out" 2>&1 &
first=$!
exec 3>"$work/first.script"
printf 'tap BotonJugar\n' >&3
for _ in $(seq 600); do grep -q "ok: tap BotonJugar" "$work/first.out" && break; sleep 0.05; done
check screenshot-into-another-copys-directory empty "screenshot $work/held/datos.dat\n" 1 \
  "is inside the data directory of another running copy"
[[ -e "$work/held/datos.dat" ]] && { echo "FAIL the screenshot wrote into another copy's data directory"; failures=$((failures + 1)); }
exec 3>&-
wait "$first"

[[ -e "$work/no-such-folder" ]] && { echo "FAIL the screenshot made the missing folder"; failures=$((failures + 1)); }
exit $(( failures > 0 ))
