#!/usr/bin/env bash
# ./fuzz.sh SECONDS: builds the fuzz preset and runs both libFuzzer targets side by side for
# SECONDS each, on a fresh copy of fuzz/corpus. Inputs that crash are saved in fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")"
usage() { echo "usage: ./fuzz.sh SECONDS" >&2; exit 2; }
[[ $# -eq 1 && $1 =~ ^[0-9]+$ ]] || usage
seconds=$1
targets=(fuzz_decode fuzz_roundtrip)

source scripts/packages.sh
scripts/ensure-packages.sh "${FUZZ_PACKAGES[@]}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target "${targets[@]}"

work=build/fuzz/runs/$(date -u +%Y%m%dT%H%M%SZ)
mkdir -p fuzz/crashes
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  cp fuzz/corpus/* "$work/$target/"
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=16384 -timeout=10 -print_final_stats=1 \
    -artifact_prefix=fuzz/crashes/ "$work/$target" >"$work/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for target in "${targets[@]}"; do
  echo "== $target ($work/$target.log)"
  grep -E '^#[0-9]+' "$work/$target.log" | tail -1
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$work/$target.log" || true
done
[[ $status -eq 0 ]] || echo "a target stopped on a failing input; see fuzz/crashes/" >&2
exit $status
