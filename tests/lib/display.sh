# Sourced by the test scripts: private X displays.
#   free_display_number          prints a display number nobody uses
#   start_xvfb NUM [WxH] [WORKAREA_HEIGHT]   starts Xvfb :NUM (and waits for it)
#   start_compositor NUM         starts xcompmgr on :NUM, so layered windows blend
free_display_number() {
  local n=${1:-90}
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}

wait_for_display() {
  local num=$1 i
  for i in $(seq 1 100); do
    DISPLAY=":$num" xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "display :$num did not come up" >&2
  return 1
}

start_xvfb() {
  local num=$1 size=${2:-1280x800} work=${3:-}
  Xvfb ":$num" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  echo $! > "/tmp/glimmer-xvfb-$num.pid"
  wait_for_display "$num"
  if [ -n "$work" ]; then
    DISPLAY=":$num" xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, ${size%x*}, $work"
  fi
}

start_compositor() {
  DISPLAY=":$1" xcompmgr >/dev/null 2>&1 &
  echo $! > "/tmp/glimmer-xcompmgr-$1.pid"
}

stop_display() {
  local num=$1 f
  for f in "/tmp/glimmer-xcompmgr-$num.pid" "/tmp/glimmer-xvfb-$num.pid"; do
    [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null; rm -f "$f"
  done
}
