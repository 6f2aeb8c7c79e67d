#!/usr/bin/env bash
# Builds a Release exe and benchmarks it under Wine against bare Win32 baselines measured in
# the same run; prints the table and saves it as $BUILD_DIR/bench.txt (default build-release).
# Not part of the tests' pass or fail. Options (see bench.py --help) pass through: --idle-seconds (60);
# the cycle counts to report the object counts and private bytes at, ascending comma lists:
# --fade-cycles (1,5), --menu-cycles (1,20), --pick-cycles (1,100), --dialog-cycles (1,100);
# --pick-windows (10,100,500), --picks (9); --only SECTIONS for development. BENCH_IDLE_SECONDS,
# BENCH_FADE_CYCLES, BENCH_MENU_CYCLES, BENCH_PICK_CYCLES, BENCH_DIALOG_CYCLES, BENCH_PICK_WINDOWS
# and BENCH_PICKS set the same. Before every tray click the run checks by the stacking order that
# Wine's tray lies above the overlay, and a cycle that finds it covered fails saying so.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
build=${BUILD_DIR:-$root/build-release}
BUILD_TYPE=Release BUILD_DIR=$build "$root/scripts/build.sh" >/dev/null
GLIMMER_BUILD_DIR=$build GLIMMER_ARTEFACTS=$build/bench-artefacts exec /usr/bin/python3 "$root/tests/bench/bench.py" "$@"
