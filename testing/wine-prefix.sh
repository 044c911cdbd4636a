#!/bin/sh
# Sets up the build's Wine prefix once and keeps one wineserver alive for the
# test run (start), or ends that server (stop).
# Usage: wine-prefix.sh start|stop BUILD_DIR
action="$1"
build="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/wine-env.sh"
mkdir -p "$build"
if [ "$action" = stop ]; then
  wineserver -k >/dev/null 2>&1
  exit 0
fi
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    env LC_ALL=ja_JP.UTF-8 wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
  fi
) 9>"$build/wineprefix.lock"
# A persistent server, detached from the caller's output, so that no test
# program starts one that would hold ctest's pipes open after it ends. A
# second start while one runs ends at once.
setsid wineserver -p </dev/null >/dev/null 2>&1 &
exit 0
