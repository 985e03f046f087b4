#!/usr/bin/env bash
# driver_input.sh GAME: what the headless driver does with awkward scripts and set-ups. Each row:
# a name, how the data directory is set up, the script (printf format), the exit status and a
# regex the output must match.
set -uo pipefail
game="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/estrellas-driver.XXXXXX")"
trap 'rm -rf "$work"' EXIT

failures=0
check() {
  local name="$1" setup="$2" script="$3" want_status="$4" want_output="$5"
  local data="$work/$name"
  case "$setup" in
    empty) ;;
    file) : >"$data" ;;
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

check save-error-fails-the-command file 'press GuardadoManual\ntap BotonJugar\n' 1 \
  "failed: line 1: press GuardadoManual: the game reported an error: .*cannot save the progress"
check save-error-at-the-end-fails file 'press GuardadoManual\n' 1 \
  "failed: line 1: press GuardadoManual: the game reported an error"
check expected-error-is-accepted file 'press GuardadoManual\nexpect-error cannot save\ntap BotonJugar\n' 0 \
  "ok: expect-error cannot save"
check expect-error-without-an-error empty 'tap BotonJugar\nexpect-error cannot save\n' 1 \
  "failed: line 2: expect-error cannot save: no error containing 'cannot save'"
check byte-order-mark-is-skipped empty '\xef\xbb\xbftap BotonJugar\nexpect-visible SelectorDeDificultad\n' 0 \
  "ok: expect-visible SelectorDeDificultad"
check nul-byte-is-refused empty 'tap BotonJugar\n\000\n' 1 "failed: line 2: holds a NUL byte"
check screenshot-into-a-missing-folder empty "screenshot $work/no-such-folder/x.png\n" 1 \
  "failed: line 1: .*the folder $work/no-such-folder does not exist"
check expect-text-needs-a-text empty 'expect-text EstrellasGanadasText\n' 1 "expect-text needs the text"
check expect-text-empty-label empty 'expect-text TituloJuegoTexto ""\n' 1 "reads \"Estrellas\", not \"\""
check frames-states-its-limit empty 'frames 99999999999\n' 1 "frames needs a whole number of frames from 0 to 10368000"

[[ -e "$work/no-such-folder" ]] && { echo "FAIL the screenshot made the missing folder"; failures=$((failures + 1)); }
exit $(( failures > 0 ))
