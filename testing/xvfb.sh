#!/bin/sh
# Starts or stops the Xvfb display that window tests of a build use.
# Usage: xvfb.sh start|stop BUILD_DIR
action="$1"
build="$2"
mkdir -p "$build"
case "$action" in
  start)
    n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! >"$build/xvfb.pid"
    i=0
    while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    [ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start"; exit 1; }
    echo ":$n" >"$build/xvfb.display"
    ;;
  stop)
    [ -f "$build/xvfb.pid" ] && kill "$(cat "$build/xvfb.pid")" 2>/dev/null
    rm -f "$build/xvfb.pid" "$build/xvfb.display"
    ;;
esac
exit 0
