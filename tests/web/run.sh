#!/usr/bin/env bash
# Builds the web preset and runs the browser test (Debian's Chromium, npm playwright-core) on it.
# usage: tests/web/run.sh [--no-build]
# Installs the Debian packages it needs when missing; uses the machine's Node.js and npm.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build=1
[[ "${1:-}" == "--no-build" ]] && build=0

source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${WEB_PACKAGES[@]}"
for tool in emcc node npm python3; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 1; }
done
# The locked playwright-core (1.61) runs on Node.js 18 (Debian 12's own) and later; an older one
# cannot run the browser test, which then fails.
if ! node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 18 ? 0 : 1)'; then
  echo "run.sh: the browser test needs Node.js 18 or later, this machine has $(node --version)" >&2
  exit 1
fi
[[ -n "${ESTRELLAS_CHROMIUM:-}" ]] || command -v chromium >/dev/null ||
  { echo "run.sh: chromium is missing (Debian package chromium, or set ESTRELLAS_CHROMIUM)" >&2; exit 1; }

if (( build )); then
  (cd "$root" && cmake --preset web >/dev/null && cmake --build --preset web -j"$(build_jobs)")
fi

# The test's own packages, exactly as locked, from npm's cache when they are there.
if [[ ! -d "$here/node_modules/playwright-core" || "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]]; then
  (cd "$here" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
fi

cd "$here"
# The browser tests' pages keep both cores busy (a page open costs about a tenth of a core even
# while it waits), so the files run in three lanes side by side that take about the same CPU, each
# lane's files one after another and its output printed whole when it ends, with its time. The
# delivery test runs alone first, so that the timings it prints are not taken beside another's
# browser. Then the main phone test with the golden screens in one lane, the storage tests in
# another (the longest waits first), and every screen's reach, the keyboard and screen reader,
# and moving a save in the third.
lanes=(
  "delivery_test.mjs"
  "web_test.mjs|storage_recovery_test.mjs storage_test.mjs storage_durability_test.mjs|reach_and_reading_test.mjs a11y_test.mjs a11y_walk_test.mjs transfer_test.mjs"
)
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
status=0
for group in "${lanes[@]}"; do
  IFS='|' read -r -a parallel <<< "$group"
  pids=()
  for i in "${!parallel[@]}"; do
    (lane_status=0; lane_start=$SECONDS; for file in ${parallel[$i]}; do node --test "$file" || lane_status=1; done
     echo "run.sh: ${parallel[$i]}: $((SECONDS - lane_start)) s"; exit "$lane_status") > "$logs/$i" 2>&1 &
    pids+=("$!")
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || status=1
    cat "$logs/$i"
  done
done
exit "$status"
