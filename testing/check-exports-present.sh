#!/bin/sh
# Checks that every name of the lists is in the export table of a DLL (the
# DLL may export more).
# Usage: check-exports-present.sh OBJDUMP DLL LIST...
# Blank lines and lines starting with ';' or '#' are comments.
objdump="$1"
dll="$2"
shift 2
actual=$(mktemp)
expected=$(mktemp)
trap 'rm -f "$actual" "$expected"' EXIT
"$objdump" -p "$dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*\([^[:space:]]*\).*/\1/p' |
  LC_ALL=C sort -u >"$actual"
cat "$@" | sed 's/[;#].*//' | awk 'NF { print $1 }' | LC_ALL=C sort -u >"$expected"
missing=$(LC_ALL=C comm -23 "$expected" "$actual")
if [ -n "$missing" ]; then
  echo "missing from the export table of $(basename "$dll"):"
  echo "$missing"
  exit 1
fi
echo "all $(wc -l <"$expected") names exported"
