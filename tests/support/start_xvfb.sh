# Sourced by the tests that drive a real window.
# start_xvfb WIDTH HEIGHT LOG: starts a virtual X server on a display number of its own, sets
# DISPLAY and xvfb_pid, and returns 1 when it would not start.
#
# The server picks the number itself (-displayfd): it takes the first one whose socket it can
# bind, which no other server can take at the same time. (Looking for a free number first and
# starting a server on it races with the other window tests of a parallel run: two servers
# were started on one number, the second one failed, and both tests then drove the first one's
# display, each seeing the other's window.)
start_xvfb() {
  local width=$1 height=$2 log=$3 number_file number=""
  number_file="$(mktemp)"
  # -noreset: by default the server resets each time its last client leaves (every xdotool
  # call before the game connects), and a client connecting during a reset can be refused.
  Xvfb -displayfd 3 -noreset -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$number_file" >"$log" 2>&1 &
  xvfb_pid=$!
  # The number is written, with its line end, once the server accepts connections.
  for _ in $(seq 100); do
    if IFS= read -r number <"$number_file" && [[ "$number" =~ ^[0-9]+$ ]]; then break; fi
    number=""
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  if [[ -n "$number" ]]; then
    export DISPLAY=":$number"
    for _ in $(seq 50); do
      xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  return 1
}

# stop_started: ends the game and the X server this script started (game_pid, xvfb_pid), by
# their ids only, and waits for them.
stop_started() {
  [[ -n "${game_pid:-}" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
