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
# A prefix made by another Wine installation (a different version, or before
# the 32-bit loader was added) cannot start programs: make it anew then.
stamp="$(wine --version 2>/dev/null) $( [ -e /usr/lib/wine/wine ] && echo wow64)"
(
  flock 9
  if [ -f "$WINEPREFIX/system.reg" ] && [ "$(cat "$build/wineprefix.stamp" 2>/dev/null)" != "$stamp" ]; then
    wineserver -k >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    env LC_ALL=ja_JP.UTF-8 wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
    echo "$stamp" >"$build/wineprefix.stamp"
  fi
) 9>"$build/wineprefix.lock"
# A persistent server, detached from the caller's output, so that no test
# program starts one that would hold ctest's pipes open after it ends. A
# second start while one runs ends at once.
setsid wineserver -p </dev/null >/dev/null 2>&1 &
exit 0
