#!/bin/sh
# Runs zwsim under Wine on a copy of a plug-in that lies beside stand-ins of
# the core libraries, and compares what it prints with the expected log.
# Usage: zwsim-test.sh BUILD_DIR SOURCE_DIR CASE LAYER_STANDIN SCRIPT EXPECTED
build="$1"; src="$2"; name="$3"; layer="$4"; script="$5"; expected="$6"
dir="$build/zwsim/$name"
rm -rf "$dir" && mkdir -p "$dir" || exit 1
cp "$build/bin/krzw2015.dll" "$build/standins/zwcore/bxrbase.dll" "$dir/" || exit 1
cp "$build/standins/$layer/bxrlayer.dll" "$dir/" || exit 1
out="$dir/zwsim.log"
"$src/testing/wine-run.sh" "$build/bin/zwsim.exe" "$dir/krzw2015.dll" "$script" | tr -d '\r' >"$out"
diff -u "$expected" "$out"
