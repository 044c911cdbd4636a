#!/usr/bin/env bash
# One journey test: lays out the application folder exactly as run.sh does
# (tools/app-folder.sh) under the build folder, runs the journey's Windows
# program under Wine against it, then reads what the journey wrote with a
# checker that shares no code with the program (a Python script, when the
# journey has one).
#   journey-test.sh <source folder> <build folder> <program.exe> <name> [python checker.py]
set -euo pipefail
src=$1 build=$2 exe=$3 name=$4 python=${5:-} checker=${6:-}
. "$src/tools/app-folder.sh"

work=$build/journey/$name
app=$work/app
export KR_JOURNEY_KEYWORD=KestrelJourney_$name
kr_app_folder "$build" "$app" "$KR_JOURNEY_KEYWORD"
export KR_JOURNEY_APP=$app
export KR_JOURNEY_OUT=$work/out/$name.dxf
rm -rf "$work/out"
mkdir -p "$work/out" "$build/artifacts"

"$src/testing/wine-run.sh" "$exe"
if [ -n "$checker" ]; then
  "$python" "$checker" "$KR_JOURNEY_OUT"
fi
