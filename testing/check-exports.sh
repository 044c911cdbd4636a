#!/bin/sh
# Compares the export table of a DLL with the list of names kept in the tree.
# Usage: check-exports.sh OBJDUMP DLL LIST
objdump="$1"
dll="$2"
list="$3"
actual=$(mktemp)
expected=$(mktemp)
trap 'rm -f "$actual" "$expected"' EXIT
# objdump prints the export name table as "[ordinal] name" lines.
"$objdump" -p "$dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*\([^[:space:]]*\).*/\1/p' |
  LC_ALL=C sort >"$actual"
grep -v '^[[:space:]]*\(#\|$\)' "$list" | LC_ALL=C sort >"$expected"
if ! diff -u "$expected" "$actual"; then
  echo "export table of $(basename "$dll") differs from $(basename "$list")"
  exit 1
fi
echo "$(wc -l <"$actual") exports match"
