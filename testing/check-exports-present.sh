#!/bin/sh
# Checks that every name of the lists is in the export table of a DLL (the
# DLL may export more); with several DLLs joined by ':', in the export table
# of at least one of them.
# Usage: check-exports-present.sh OBJDUMP DLL[:DLL...] LIST...
# Blank lines and lines starting with ';' or '#' are comments. A name
# followed by the word "pending" is not exported yet: it must be absent, so
# the list is brought up to date when it arrives.
. "$(dirname "$0")/dll-exports.sh"
objdump="$1"
dlls="$2"
shift 2
actual=$(mktemp)
expected=$(mktemp)
pending=$(mktemp)
trap 'rm -f "$actual" "$expected" "$pending"' EXIT
(
  IFS=:
  for dll in $dlls; do
    dll_exports "$objdump" "$dll"
  done
) | LC_ALL=C sort -u >"$actual"
cat "$@" | sed 's/[;#].*//' | awk 'NF && $2 != "pending" { print $1 }' | LC_ALL=C sort -u >"$expected"
cat "$@" | sed 's/[;#].*//' | awk 'NF && $2 == "pending" { print $1 }' | LC_ALL=C sort -u >"$pending"
arrived=$(LC_ALL=C comm -12 "$pending" "$actual")
if [ -n "$arrived" ]; then
  echo "exported now, drop their \"pending\" mark:"
  echo "$arrived"
  exit 1
fi
missing=$(LC_ALL=C comm -23 "$expected" "$actual")
if [ -n "$missing" ]; then
  echo "missing from the export tables of $(echo "$dlls" | tr ':' '\n' | xargs -n1 basename | tr '\n' ' '):"
  echo "$missing"
  exit 1
fi
echo "all $(wc -l <"$expected") names exported, $(wc -l <"$pending") pending"
