#!/usr/bin/env bash
# moved_directory_kills.sh [BUILD_DIR] [ROUNDS]: the long crash-consistency run with a moved data
# directory, by hand (./test runs 8 rounds of it). Each round one copy saves in a loop, its data
# directory is moved, a second copy starts at the old path (a new directory) and saves too, and
# both are killed with SIGKILL at random moments: two kills a round, 1,000 rounds by default. It
# fails when the moved directory holds anything but the first copy's last save (or the one under
# way), the new one anything but the second copy's, or the first copy saves after the move.
# ESTRELLAS_CRASH_SEED=S repeats an earlier run's random moments.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/debug}"
rounds="${2:-1000}"
tests="$build/tests/robustness/robustness_tests"
[[ -x "$tests" ]] || { echo "moved_directory_kills.sh: build the tests first ($tests is missing)" >&2; exit 1; }
ESTRELLAS_MOVED_ROUNDS="$rounds" exec "$tests" \
  --gtest_filter='CrashConsistency.AMovedDirectoryAndASecondCopyAtItsOldPathNeverShareSaves'
