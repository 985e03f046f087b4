#!/usr/bin/env bash
# Runs a test binary that opens the real window (window_drop_test, window_voice_test) on a
# virtual X server of its own.
# usage: under_xvfb.sh TEST_BINARY [ARGUMENTS...]
set -euo pipefail
# shellcheck source=start_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/start_xvfb.sh"
name="$(basename "$1")"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$name: $tool is missing (Debian packages xvfb, xdotool)" >&2; exit 1; }
done
log="$(mktemp)"
trap 'stop_started; rm -f "$log"' EXIT
start_xvfb 540 960 "$log" || { echo "$name: cannot start Xvfb: $(cat "$log")" >&2; exit 1; }
# No sound card, and SDL's software renderer (as the window test): nothing of the GL stack loads.
SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$@"
