# Sourced by the test scripts: private X displays.
#   start_xvfb [WxH] [WORKAREA_HEIGHT]  starts Xvfb on a free display number chosen by
#                                       the server itself; sets XVFB_NUM and XVFB_PID
#   start_compositor NUM                starts xcompmgr on :NUM, so layered windows blend
#   stop_display NUM                    stops what was started for :NUM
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
  local size=${1:-1280x800} work=${2:-} numfile
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$numfile" ] && break
    sleep 0.05
  done
  XVFB_NUM=$(tr -dc '0-9' <"$numfile")
  rm -f "$numfile"
  [ -n "$XVFB_NUM" ] || { echo "Xvfb did not start" >&2; return 1; }
  echo "$XVFB_PID" > "/tmp/glimmer-xvfb-$XVFB_NUM.pid"
  wait_for_display "$XVFB_NUM"
  if [ -n "$work" ]; then
    DISPLAY=":$XVFB_NUM" xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, ${size%x*}, $work"
  fi
}

start_compositor() {
  DISPLAY=":$1" xcompmgr >/dev/null 2>&1 &
  echo $! > "/tmp/glimmer-xcompmgr-$1.pid"
}

stop_display() {
  local num=$1 f
  for f in "/tmp/glimmer-xcompmgr-$num.pid" "/tmp/glimmer-xvfb-$num.pid"; do
    if [ -f "$f" ]; then
      kill "$(cat "$f")" 2>/dev/null || true
      rm -f "$f"
    fi
  done
}
