#!/usr/bin/env bash
# The side-bar menu and the tray icon as a user meets them, through
# tests/tools/menudemo.exe on a private display in Wine's plain mode:
# the bar's pixels (blue top row, black bottom row, white caption), keyboard
# movement that repaints items but never the bar, Escape closing the menu, and
# the tray icon's left click, double-click and right click.
# Usage: barmenu_demo.sh BUILD_DIR   (run by ctest; needs GLIMMER_TEMPLATE_PREFIX)
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/display.sh"
source "$here/../lib/wineprefix.sh"
: "${GLIMMER_TEMPLATE_PREFIX:?run through scripts/test.sh}"

work=$(mktemp -d "${GLIMMER_RUN_DIR:-/tmp}/barmenu.XXXXXX")
art=${GLIMMER_ARTIFACTS:-$build/e2e-artifacts}/barmenu
mkdir -p "$art"
copy_prefix "$GLIMMER_TEMPLATE_PREFIX" "$work/prefix"
export WINEPREFIX=$work/prefix WINEDEBUG=-all HOME=${HOME:-$work}
start_xvfb
num=$XVFB_NUM
export DISPLAY=":$num"
cleanup() { wineserver -k 2>/dev/null || true; stop_display "$num"; }
trap cleanup EXIT

log=$work/demo.log
fail() { echo "FAIL: $*" >&2; [ -f "$log" ] && sed 's/^/  log: /' "$log" >&2; exit 1; }
wait_for() { # wait_for SECONDS COMMAND...
  local limit=$1; shift
  local end=$(( $(date +%s%N) + limit * 1000000000 ))
  until "$@"; do
    [ "$(date +%s%N)" -lt "$end" ] || return 1
    sleep 0.1
  done
}
count() { local n; n=$(grep -c -E "$1" "$log" 2>/dev/null) || true; echo "${n:-0}"; }
has() { [ "$(count "$1")" -ge "$2" ]; }
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
shot() { import -window root "$art/$1.png"; }

winlog=$(winepath -w "$log")
wine "$build/tests/tools/menudemo.exe" "$winlog" 200 150 </dev/null >"$work/wine.out" 2>&1 &
wait_for 30 has '^draw Exit1' 1 || fail "the menu did not open"
shot open

# Geometry from the log: the menu window's client origin, the first item's top-left, the measured height.
first=$(grep -m1 '^draw Active1' "$log")
read -r ox oy <<<"$(sed -E 's/.*origin=([0-9-]+),([0-9-]+).*/\1 \2/' <<<"$first")"
read -r il it <<<"$(sed -E 's/.*rect=([0-9-]+),([0-9-]+),.*/\1 \2/' <<<"$first")"
height=$(sed -E 's/.*menuHeight=([0-9]+).*/\1/' <<<"$first")
echo "menu client origin $ox,$oy; first item at $il,$it; height $height"
[ "$height" -eq 176 ] || fail "measured height $height, expected 176 (eight items of 19, three separators of 8)"
left=$((ox + il)); top=$((oy + it))

[ "$(pixel "$art/open.png" $((left + 1)) "$top")" = "#0000FF" ] || fail "bar's top row is not blue"
# Right of the caption's columns: the top row pure blue, the next 255 - 255 / 176 = 254.
[ "$(pixel "$art/open.png" $((left + 28)) "$top")" = "#0000FF" ] || fail "bar's top row is not blue at its right"
[ "$(pixel "$art/open.png" $((left + 28)) $((top + 1)))" = "#0000FE" ] || fail "bar's second row is not 254 blue"
# Row 176 itself (pure black) lies on Wine's menu frame below the last item and
# is not shown; the last row shown, 175, is 255 - 255 * 175 / 176 = 2 blue.
bottom=$(pixel "$art/open.png" $((left + 1)) $((top + height - 1)))
[ "$bottom" = "#000002" ] || fail "bar's last row shown is $bottom, expected #000002 (black but for 2 blue)"
mid=$(pixel "$art/open.png" $((left + 1)) $((top + 88)))
[ "$mid" = "#000080" ] || fail "bar's row 88 is $mid, expected #000080"
# The caption: white pixels inside the bar, none beyond its 29 columns.
white=$(convert "$art/open.png" -crop "29x${height}+${left}+${top}" -fill black +opaque white \
          -format '%[fx:round(mean*w*h)]' info:)
echo "white caption pixels in the bar: $white"
[ "$white" -gt 300 ] || fail "no white caption on the bar ($white pixels)"
# The items start right of the bar: the menu colour just after it.
item=$(pixel "$art/open.png" $((left + 31 + 2)) $((top + 2)))
[ "$item" != "#0000FF" ] || fail "the first item is painted over by the bar"
convert "$art/open.png" -crop "29x$((height + 1))+${left}+${top}" +repage "$work/bar-before.png"

# Keyboard: the pointer over the menu gives it the keys (X focus follows the pointer).
xdotool mousemove $((left + 80)) $((top + 5))
wait_for 5 has 'selected=1' 1 || fail "hovering selected nothing"
before=$(count '^draw ')
# Active (hovered), then Hide All, Option and Help: separators are skipped.
for _ in 1 2 3; do xdotool key Down; sleep 0.15; done
wait_for 5 has 'draw Help1 .*selected=1' 1 || fail "Down did not move the selection to Help"
shot moved
after=$(count '^draw ')
[ "$after" -gt "$before" ] || fail "no item repainted while moving"
repaints=$(tail -n +"$(grep -n -m1 '^draw Exit1' "$log" | cut -d: -f1)" "$log" | grep '^draw ' | tail -n +2)
grep -q 'barAlreadyPainted=0' <<<"$repaints" && fail "the bar was painted again while the selection moved"
convert "$art/moved.png" -crop "29x$((height + 1))+${left}+${top}" +repage "$work/bar-after.png"
diff=$(compare -metric AE "$work/bar-before.png" "$work/bar-after.png" null: 2>&1 || true)
[ "$diff" = "0" ] || fail "the bar's pixels changed while the selection moved ($diff pixels)"
[ "$(pixel "$art/moved.png" $((left + 60)) $((top + 76 - 3 + 9)))" != "$(pixel "$art/open.png" $((left + 60)) $((top + 76 - 3 + 9)))" ] \
  || fail "the Help item does not show the selection"

xdotool key Escape
wait_for 5 has '^closed' 1 || fail "Escape did not close the menu"

# The tray icon: Wine's plain-mode tray window, our icon its first 20-pixel
# cell; Wine draws the window's frame and caption itself (unmanaged windows),
# so its client area starts at 3,22.
tray=$(xwininfo -name "Wine System Tray")
tx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$tray"); ty=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$tray")
ix=$((tx + 3 + 10)); iy=$((ty + 22 + 10))
xdotool mousemove "$ix" "$iy" click 1
wait_for 5 has '^click' 1 || fail "a left click on the tray icon raised no click"
xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 80 1
wait_for 5 has '^click' 2 || fail "a double-click raised no click"
sleep 0.8
[ "$(count '^click')" -eq 2 ] || fail "a double-click raised $(( $(count '^click') - 1 )) clicks, expected 1"
[ "$(count '^execute acActive')" -eq 2 ] || fail "acActive ran $(count '^execute acActive') times, expected 2"

xdotool mousemove "$ix" "$iy" click 3
wait_for 5 has '^popup' 2 || fail "a right click did not open the menu"
wait_for 5 has '^draw Exit1' 2 || fail "the menu opened from the tray was not painted"
sleep 0.3
shot tray-menu
[ "$(count '^click')" -eq 2 ] || fail "the right click raised a click"
# Choose Exit with the mouse.
second=$(grep '^draw Active1' "$log" | tail -1)
read -r mx my <<<"$(sed -E 's/.*origin=([0-9-]+),([0-9-]+).*/\1 \2/' <<<"$second")"
xdotool mousemove $((mx + 80)) $((my + 170))
wait_for 5 has 'draw Exit1 .*selected=1' 1 || fail "hovering Exit did not select it"
xdotool click 1
wait_for 10 has '^execute acExit' 1 || fail "clicking Exit did not execute acExit"
wait_for 10 has '^end' 1 || fail "the demo did not end after Exit"
echo "PASS: side-bar menu and tray icon (screenshots in $art)"
