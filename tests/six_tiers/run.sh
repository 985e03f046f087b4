#!/usr/bin/env bash
# tests/six_tiers/run.sh: builds the six-tier test build's table-reading tests and the game
# (target six_tier_tests) and runs them. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
cmake --preset six-tiers >/dev/null
cmake --build --preset six-tiers -j"$(build_jobs)" --target six_tier_tests
ctest --preset six-tiers -j"$(build_jobs)" -R "$(cat build/six-tiers/six_tier_tests.regex)" "$@"
