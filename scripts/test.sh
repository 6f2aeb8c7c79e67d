#!/usr/bin/env bash
# Bootstraps, builds and runs every test: the checks of the built exe, the unit tests
# under Wine and the end-to-end tests on a private X display. Each run uses its own
# temporary Wine prefix and wineserver; nothing touches ~/.wine. Extra arguments go to
# ctest. BUILD_TYPE=Release runs the same tests against a Release build (in build-release
# unless BUILD_DIR says otherwise); the default is Debug (in build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
type=${BUILD_TYPE:-Debug}
if [ "$type" = Release ]; then build=${BUILD_DIR:-$root/build-release}; else build=${BUILD_DIR:-$root/build}; fi
BUILD_TYPE=$type BUILD_DIR=$build GLIMMER_TESTS=ON "$root/scripts/build.sh" >/dev/null
echo "test: $type build in $build" >&2

run_dir=$(mktemp -d /tmp/glimmer-test.XXXXXX)
export GLIMMER_RUN_DIR=$run_dir
source "$root/tests/lib/wineprefix.sh"
source "$root/tests/lib/display.sh"
unit_display=
cleanup() {
  WINEPREFIX="$run_dir/unit" wineserver -k 2>/dev/null || true
  [ -z "$unit_display" ] || stop_display "$unit_display"
  [ -n "${GLIMMER_KEEP_RUN:-}" ] || rm -rf "$run_dir"
}
trap cleanup EXIT

start=$(date +%s)
make_template_prefix "$run_dir/template"
echo "test: template prefix ready in $(( $(date +%s) - start )) s" >&2
copy_prefix "$run_dir/template" "$run_dir/unit"

# Unit tests share one prefix and one warm wineserver for the whole run.
export WINEPREFIX="$run_dir/unit"
export HOME="$run_dir/home"
export GLIMMER_TEMPLATE_PREFIX="$run_dir/template"
start_xvfb
unit_display=$XVFB_NUM
export DISPLAY=":$unit_display"
wineserver -p
WINEDEBUG=-all wine "$build/tests/tools/keepalive.exe" </dev/null >/dev/null 2>&1 &
# Wait until the services are up, so no test program inherits their pipes.
WINEDEBUG=-all wine cmd /c ver </dev/null >/dev/null 2>&1
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
