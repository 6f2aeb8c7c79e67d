#!/usr/bin/env bash
# Bootstraps, builds and starts the program under Wine. With a $DISPLAY it runs there in the
# user's own Wine prefix. Without one it runs on a private Xvfb (1280x800, work area above a
# 40-pixel panel) with a compositor and a temporary prefix: two of Wine's own programs are
# started first (Minesweeper, then Notepad in front of it), then the program, which keeps
# Notepad bright in front of the dimmed rest; it saves a screenshot GLIMMER_RUN_SECONDS (5)
# seconds later, says where, and stops.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/bootstrap.sh"
exe=$(BUILD_DIR=$build "$root/scripts/build.sh")
export WINEDEBUG=${WINEDEBUG:--all}
if [ -n "${DISPLAY:-}" ]; then
  exec wine "$exe" "$@"
fi

source "$root/tests/lib/display.sh"
source "$root/tests/lib/wineprefix.sh"
run_dir=$(mktemp -d /tmp/glimmer-run.XXXXXX)
cleanup() {
  WINEPREFIX="$run_dir/prefix" wineserver -k 2>/dev/null || true
  [ -z "${XVFB_NUM:-}" ] || stop_display "$XVFB_NUM"
  rm -rf "$run_dir"
}
trap cleanup EXIT
start_xvfb 1280x800 760
start_compositor "$XVFB_NUM"
export DISPLAY=":$XVFB_NUM" WINEPREFIX="$run_dir/prefix" HOME="$run_dir/home"
echo "run: making a temporary Wine prefix (about 15 s)" >&2
make_template_prefix "$WINEPREFIX"
# As in the tests: Wine draws the frames itself, since no window manager runs here.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# Where the two programs open: Minesweeper at the left, Notepad over part of it.
place() { wine reg add "HKCU\\Software\\Microsoft\\$1" /v "$2" /t REG_DWORD /d "$3" /f >/dev/null 2>&1; }
place WinMine Xpos 215; place WinMine Ypos 260
place Notepad iWindowPosX 330; place Notepad iWindowPosY 110
place Notepad iWindowPosDX 640; place Notepad iWindowPosDY 420
started() { # started TITLE: waits up to 30 s for a window of that title
  timeout 30 xdotool search --sync --onlyvisible --name "$1" >/dev/null
}
wine winemine </dev/null >"$run_dir/winemine.log" 2>&1 &
started 'WineMine|Minesweeper' || echo "run: Minesweeper did not show" >&2
printf 'Kestu Glimmerhood keeps this window bright\r\nand dims everything else.\r\n' >"$run_dir/note.txt"
wine notepad "$(winepath -w "$run_dir/note.txt")" </dev/null >"$run_dir/notepad.log" 2>&1 &
started 'note.txt' || echo "run: Notepad did not show" >&2
# The program keeps the window in front at its start bright: Notepad, started last.
wine "$exe" "$@" </dev/null >"$run_dir/program.log" 2>&1 &
sleep "${GLIMMER_RUN_SECONDS:-5}"
shot="$build/run-screenshot.png"
import -window root "$shot"
echo "run: screenshot of the screen after ${GLIMMER_RUN_SECONDS:-5} s: $shot" >&2
