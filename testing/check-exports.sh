#!/bin/sh
# Compares the export table of a DLL with the names kept in the tree.
# Usage: check-exports.sh OBJDUMP DLL LIST...
# A list holds one name per line; blank lines and lines starting with ';' or
# '#' are comments, and LIBRARY/EXPORTS lines of a .def file are skipped.
. "$(dirname "$0")/dll-exports.sh"
objdump="$1"
dll="$2"
shift 2
actual=$(mktemp)
expected=$(mktemp)
trap 'rm -f "$actual" "$expected"' EXIT
dll_exports "$objdump" "$dll" | LC_ALL=C sort >"$actual"
cat "$@" | sed 's/[;#].*//' | awk 'NF && $1 != "LIBRARY" && $1 != "EXPORTS" { print $1 }' |
  LC_ALL=C sort >"$expected"
if ! diff -u "$expected" "$actual"; then
  echo "export table of $(basename "$dll") differs from the kept list"
  exit 1
fi
echo "$(wc -l <"$actual") exports match"
