#!/bin/sh
# Runs a plug-in under the stand-in Halvex host with a script, once in call
# mode 1 (the host's exports) and once in call mode 0 (numbered messages),
# each on a fresh copy beside the stand-ins of the core libraries and with a
# fresh settings key, and compares both outputs with one expected log. With
# CORE "real" the copies lie beside the built core libraries (with the
# libraries and language resources these load) instead.
# Usage: halvex-test.sh BUILD_DIR SOURCE_DIR PLUGIN SCRIPT EXPECTED [CORE]
build="$1"; src="$2"; plugin="$3"; script="$4"; expected="$5"; core="${6:-standin}"
name="$(basename "$script" .hvs)"
status=0
for mode in 1 0; do
  dir="$build/halvex/$name-$mode"
  rm -rf "$dir" && mkdir -p "$dir" || exit 1
  cp "$build/bin/$plugin.dll" "$dir/" || exit 1
  if [ "$core" = real ]; then
    for f in bxrbase bxrlayer bxrcode bxrgrid krresjp krrescn; do
      cp "$build/bin/$f.dll" "$dir/" || exit 1
    done
  else
    cp "$build/standins/zwcore/bxrbase.dll" "$build/standins/zwcore/bxrlayer.dll" "$dir/" || exit 1
  fi
  { echo "mode $mode"; echo "delete CADSET"; echo "delete CADSET\\PARTSINFO"; echo "delete MORVIKSET"; cat "$script"; } >"$dir/script.hvs"
  "$src/testing/wine-run.sh" "$build/bin/halvex.exe" "$dir/$plugin.dll" "$dir/script.hvs" | tr -d '\r' >"$dir/halvex.log"
  echo "call mode $mode:"
  diff -u "$expected" "$dir/halvex.log" || status=1
done
exit $status
