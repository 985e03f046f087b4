#!/usr/bin/env bash
# Runs window_drop_test (the real window taking a dropped save file) on a virtual X server.
# usage: window_drop_test.sh TEST_BINARY
set -euo pipefail
# shellcheck source=../support/start_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/start_xvfb.sh"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window_drop_test: $tool is missing (Debian packages xvfb, xdotool)" >&2; exit 1; }
done
log="$(mktemp)"
trap 'stop_started; rm -f "$log"' EXIT
start_xvfb 540 960 "$log" || { echo "window_drop_test: cannot start Xvfb" >&2; exit 1; }
# No sound card, and SDL's software renderer (as the window test): nothing of the GL stack loads.
SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$1"
