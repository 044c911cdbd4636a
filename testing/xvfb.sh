#!/bin/sh
# Starts or stops the Xvfb displays that window tests of a build use: the
# build's own, and with a number of lanes one for each lane 1..n-1 under
# lanes/k (each folder's xvfb.display names its display).
# Usage: xvfb.sh start|stop BUILD_DIR [LANES]
action="$1"
build="$2"
lanes="${3:-1}"
mkdir -p "$build"

start_one() {
  dir="$1"
  mkdir -p "$dir"
  # One start at a time on this machine, so that two never take one number.
  (
    flock 9
    n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 9>&- &
    echo $! >"$dir/xvfb.pid"
    i=0
    while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    [ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start"; exit 1; }
    echo ":$n" >"$dir/xvfb.display"
  ) 9>/tmp/kr-xvfb-start.lock
}

stop_one() {
  [ -f "$1/xvfb.pid" ] && kill "$(cat "$1/xvfb.pid")" 2>/dev/null
  rm -f "$1/xvfb.pid" "$1/xvfb.display"
}

case "$action" in
  start)
    start_one "$build" || exit 1
    lane=1
    while [ "$lane" -lt "$lanes" ]; do
      start_one "$build/lanes/$lane" || exit 1
      lane=$((lane + 1))
    done
    ;;
  stop)
    stop_one "$build"
    for dir in "$build"/lanes/*; do
      [ -d "$dir" ] && stop_one "$dir"
    done
    ;;
esac
exit 0
