# Sourced by the tests that drive a real window.
# start_xvfb FIRST LAST WIDTH HEIGHT LOG: starts a virtual X server on the first free display
# from :FIRST to :LAST, sets DISPLAY and xvfb_pid, and returns 1 when none would start.
start_xvfb() {
  local first=$1 last=$2 width=$3 height=$4 log=$5 n
  for n in $(seq "$first" "$last"); do
    [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]] && continue
    # -noreset: by default the server resets each time its last client leaves (every xdotool
    # call before the game connects), and a client connecting during a reset can be refused.
    Xvfb ":$n" -noreset -screen 0 "${width}x${height}x24" -nolisten tcp >"$log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  return 1
}

# stop_started: ends the game and the X server this script started (game_pid, xvfb_pid), by
# their ids only, and waits for them.
stop_started() {
  [[ -n "${game_pid:-}" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
