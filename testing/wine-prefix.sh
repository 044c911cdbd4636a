#!/bin/sh
# Sets up the build's Wine prefix once and keeps one wineserver alive for the
# test run (start), or ends the servers (stop). The window tests' lanes 1..n-1
# get copies of that prefix under lanes/k, made once; start with the number of
# lanes makes them all, otherwise only the lane in KR_WINE_LANE.
# Usage: wine-prefix.sh start|stop BUILD_DIR [LANES]
action="$1"
build="$2"
lanes="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$build"
if [ "$action" = stop ]; then
  for prefix in "$build/wineprefix" "$build"/lanes/*/wineprefix; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1
  done
  exit 0
fi
# A prefix made by another Wine installation (a different version, or before
# the 32-bit loader was added) cannot start programs: make it anew then.
stamp="$(wine --version 2>/dev/null) $( [ -e /usr/lib/wine/wine ] && echo wow64)"
(
  flock 9
  KR_WINE_LANE=0
  . "$here/wine-env.sh"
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

# Copies the build's prefix for lane $1 unless the copy is there and current.
make_lane() {
  dir="$build/lanes/$1"
  mkdir -p "$dir"
  (
    flock 9
    if [ "$(cat "$dir/wineprefix.stamp" 2>/dev/null)" != "$(cat "$build/wineprefix.stamp")" ] ||
       [ ! -f "$dir/wineprefix/system.reg" ]; then
      WINEPREFIX="$dir/wineprefix" wineserver -k >/dev/null 2>&1
      rm -rf "$dir/wineprefix"
      cp -a "$build/wineprefix" "$dir/wineprefix.tmp" && mv "$dir/wineprefix.tmp" "$dir/wineprefix" &&
        cp "$build/wineprefix.stamp" "$dir/wineprefix.stamp"
    fi
  ) 9>"$dir/wineprefix.lock"
}

# A persistent server per prefix, detached from the caller's output, so that
# no test program starts one that would hold ctest's pipes open after it
# ends. A second start while one runs ends at once.
serve() {
  (
    KR_WINE_LANE="$1"
    . "$here/wine-env.sh"
    setsid wineserver -p </dev/null >/dev/null 2>&1 &
  )
}

if [ -n "$lanes" ]; then
  lane=1
  while [ "$lane" -lt "$lanes" ]; do
    make_lane "$lane" || exit 1
    serve "$lane"
    lane=$((lane + 1))
  done
  serve 0
else
  case "${KR_WINE_LANE:-0}" in
    0) ;;
    *) make_lane "$KR_WINE_LANE" || exit 1 ;;
  esac
  serve "${KR_WINE_LANE:-0}"
fi
exit 0
