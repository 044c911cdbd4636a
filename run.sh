#!/usr/bin/env bash
# Builds the Windows x64 programs and starts the standalone catalog program
# under Wine on the packed sample catalog.
#   ./run.sh [command line]   the command line goes to kestrelmain.exe
#                             (for example "4" or "?CATID=9&DTID=2";
#                             "4", the ISO 4017 bolt, when none is given)
# The application folder is laid out in build/win64/app by tools/app-folder.sh
# (every program and library of the package, the language resources, the main
# ini of the full edition, the sample catalog in its db folder); Wine
# runs in a prefix of its own, build/wine-run. Without a display the program
# runs on a virtual one: once its window is up, a screenshot is saved to
# build/win64/artifacts/, its path printed, and the program ended.
set -euo pipefail
cd "$(dirname "$0")"
. ./tools/setup.sh
. ./tools/app-folder.sh

kr_install_base

echo "== build win64"
cmake --preset win64 >/dev/null
build=$PWD/build/win64
mapfile -t targets < <(kr_app_targets "$build")
cmake --build --preset win64 -j "$(nproc)" --target "${targets[@]}"

app=$build/app
echo "== application folder $app"
mkdir -p "$build/artifacts"
# Every program and library of the package, the main ini of the full edition
# and the sample catalog (tools/app-folder.sh; the journey tests use the same).
kr_app_folder "$build" "$app" KestrelRun

# With no command line the program opens on the sample ISO 4017 bolt
# (catalog ID 4), so that the first start shows a part.
[ $# -eq 0 ] && set -- 4

export WINEPREFIX=$PWD/build/wine-run
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Wine prefix $WINEPREFIX"
  env LC_ALL=ja_JP.UTF-8 wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
fi
if [ -n "${DISPLAY:-}" ]; then
  echo "== kestrelmain.exe $*"
  exec env LC_ALL=ja_JP.UTF-8 wine "$app/kestrelmain.exe" "$@"
fi

# No display: a virtual one, a screenshot, and the program ended again.
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$n"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done

echo "== kestrelmain.exe $* (display $DISPLAY)"
env LC_ALL=ja_JP.UTF-8 wine "$app/kestrelmain.exe" "$@" </dev/null >"$build/artifacts/kestrelmain.log" 2>&1 &
program=$!
shown=0
for _ in $(seq 120); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Kestrel"'; then shown=1; break; fi
  kill -0 "$program" 2>/dev/null || break
  sleep 0.5
done
if [ "$shown" != 1 ]; then
  echo "kestrelmain.exe showed no window (log: $build/artifacts/kestrelmain.log)" >&2
  exit 1
fi
# Let the window paint the tree, the rows and the drawing.
sleep 3
shot="$build/artifacts/kestrelmain.png"
import -window root "$shot"
echo "screenshot: $shot"
