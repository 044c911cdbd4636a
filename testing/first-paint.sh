#!/bin/sh
# The time from starting the standalone program to its first painted drawing,
# against a minimal window started the same way (first_paint.exe), under Wine
# on a display of its own, with the build's Wine prefix:
#   testing/first-paint.sh BUILD_DIR [RUNS]
# BUILD_DIR is a Windows build with the application targets and first_paint
# built; the application folder is laid out under BUILD_DIR/first-paint.
# Prints each run and the medians with their ratio.
build="$(cd "$1" && pwd)" || exit 2
runs="${2:-9}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../tools/app-folder.sh"
app="$build/first-paint/app"
kr_app_folder "$build" "$app" KestrelFirstPaint >/dev/null || exit 1
"$here/wine-prefix.sh" start "$build" || exit 1
KR_WINE_LANE=0
. "$here/wine-env.sh"
"$here/xvfb.sh" start "$build/first-paint" || exit 1
DISPLAY="$(cat "$build/first-paint/xvfb.display")"
export DISPLAY
# Output goes through a file: a Wine service started on the way must not hold
# the caller's pipes open after the program has ended.
out="$build/first-paint/out.txt"
env LC_ALL=ja_JP.UTF-8 wine "$build/bin/first_paint.exe" "$app" "$runs" </dev/null >"$out" 2>&1
rc=$?
"$here/wine-prefix.sh" stop "$build"
"$here/xvfb.sh" stop "$build/first-paint"
cat "$out"
exit $rc
