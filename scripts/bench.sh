#!/usr/bin/env bash
# Builds a Release exe and benchmarks it under Wine against bare Win32 baselines measured in
# the same run; prints the table and saves it as $BUILD_DIR/bench.txt (default build-release).
# Not part of the tests' pass or fail. Options (see bench.py --help) pass through; BENCH_IDLE_SECONDS
# (60), BENCH_DIALOG_CYCLES (1,100), BENCH_PICK_WINDOWS (10,100,500), BENCH_PICKS (9) set the same.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
build=${BUILD_DIR:-$root/build-release}
BUILD_TYPE=Release BUILD_DIR=$build "$root/scripts/build.sh" >/dev/null
GLIMMER_BUILD_DIR=$build GLIMMER_ARTEFACTS=$build/bench-artefacts exec /usr/bin/python3 "$root/tests/bench/bench.py" "$@"
