#!/bin/sh
# Runs zwsim under Wine on a copy of a plug-in that lies beside the core
# libraries, and compares what it prints with the expected log. CORE names
# them: "real" the built bxrbase.dll and bxrlayer.dll (with the libraries and
# language resources these load), "real_lacking" the built bxrbase.dll beside
# the stand-in bxrlayer.dll that lacks a name, otherwise the folder of
# standins/ whose bxrlayer.dll lies beside the stand-in bxrbase.dll. The
# program that asks the parts list for its rows lies there under the names of
# the programs the plug-in starts. When a reader script lies beside the
# expected log (same name, .py), it reads the files the run wrote and its
# output is appended to the log.
# Usage: zwsim-test.sh BUILD_DIR SOURCE_DIR CASE CORE SCRIPT EXPECTED
build="$1"; src="$2"; name="$3"; layer="$4"; script="$5"; expected="$6"
dir="$build/zwsim/$name"
rm -rf "$dir" && mkdir -p "$dir" || exit 1
cp "$build/bin/krzw2015.dll" "$dir/" || exit 1
case "$layer" in
  real)
    for f in bxrbase bxrlayer bxrcode bxrgrid krresjp krrescn; do
      cp "$build/bin/$f.dll" "$dir/" || exit 1
    done ;;
  real_lacking)
    cp "$build/bin/bxrbase.dll" "$build/bin/bxrcode.dll" \
       "$build/standins/zwcore_lacking/bxrlayer.dll" "$dir/" || exit 1 ;;
  *)
    cp "$build/standins/zwcore/bxrbase.dll" "$build/standins/$layer/bxrlayer.dll" "$dir/" \
      || exit 1 ;;
esac
cp "$build/bin/kestrelreq.exe" "$dir/sheetfill.exe" || exit 1
cp "$build/bin/kestrelreq.exe" "$dir/partslist.exe" || exit 1
# One more beside the run's folder, where a program name with "..\" leads:
# it only records that it was started.
cp "$build/bin/kestrelreq.exe" "$build/zwsim/partslist.exe" || exit 1
out="$dir/zwsim.log"
KR_BUILD_DIR="$build" "$src/testing/wine-run.sh" "$build/bin/zwsim.exe" "$dir/krzw2015.dll" "$script" \
  | tr -d '\r' | grep -v '^wine: ' >"$out"
reader="${expected%.log}.py"
if [ -f "$reader" ]; then
  python3 "$reader" "$dir" >>"$out" 2>&1
fi
diff -u "$expected" "$out"
