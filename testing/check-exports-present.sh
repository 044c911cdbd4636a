#!/bin/sh
# Checks that every name of the lists is in the export table of a DLL (the
# DLL may export more).
# Usage: check-exports-present.sh OBJDUMP DLL LIST...
# Blank lines and lines starting with ';' or '#' are comments.
. "$(dirname "$0")/dll-exports.sh"
objdump="$1"
dll="$2"
shift 2
actual=$(mktemp)
expected=$(mktemp)
trap 'rm -f "$actual" "$expected"' EXIT
dll_exports "$objdump" "$dll" | LC_ALL=C sort -u >"$actual"
cat "$@" | sed 's/[;#].*//' | awk 'NF { print $1 }' | LC_ALL=C sort -u >"$expected"
missing=$(LC_ALL=C comm -23 "$expected" "$actual")
if [ -n "$missing" ]; then
  echo "missing from the export table of $(basename "$dll"):"
  echo "$missing"
  exit 1
fi
echo "all $(wc -l <"$expected") names exported"
