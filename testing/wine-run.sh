#!/bin/sh
# Runs one Windows test program under Wine (the cross presets' test emulator).
# The prefix lives in the build folder (a window test's lane has its own, see
# wine-env.sh); Wine takes code page 932 from LC_ALL.
exe="$1"
shift
build="${KR_BUILD_DIR:-$(cd "$(dirname "$exe")/.." && pwd)}"
here="$(cd "$(dirname "$0")" && pwd)"
"$here/wine-prefix.sh" start "$build" || exit 1
. "$here/wine-env.sh"
if [ "$lane_dir" != "$build" ] && [ -f "$lane_dir/xvfb.display" ]; then
  DISPLAY="$(cat "$lane_dir/xvfb.display")"
  export DISPLAY
elif [ -z "${DISPLAY:-}" ] && [ -f "$build/xvfb.display" ]; then
  DISPLAY="$(cat "$build/xvfb.display")"
  export DISPLAY
fi
# Output goes through a file: a Wine service started on the way must not hold
# the caller's pipes open after the program has ended.
out="$(mktemp)"
env LC_ALL=ja_JP.UTF-8 wine "$exe" "$@" </dev/null >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
exit $rc
