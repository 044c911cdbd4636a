#!/bin/sh
# Checks that a DLL defines none of the names that the DLLs it builds on
# export: a second definition makes the DLL call its own copy instead of
# importing the real one, so both modules silently disagree.
# Usage: check-no-shadowed-exports.sh NM OBJDUMP DLL PROVIDER_DLL...
# A name counts as defined inside DLL when its symbol table has it as code or
# data and it is not an import (no __imp_ symbol of that name).
. "$(dirname "$0")/dll-exports.sh"
nm="$1"
objdump="$2"
dll="$3"
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# x86 names carry the cdecl underscore in the symbol table, not in exports.
prefix=
"$objdump" -f "$dll" | grep -q 'pei-i386' && prefix=_
"$nm" "$dll" >"$work/symbols" 2>/dev/null
if [ ! -s "$work/symbols" ]; then
  echo "$(basename "$dll") has no symbol table: cannot tell what it defines"
  exit 1
fi
awk -v p="$prefix" '$2 ~ /^[TDBR]$/ { n = $3; if (p != "" && substr(n, 1, 1) == p) n = substr(n, 2); print n }' \
  "$work/symbols" | LC_ALL=C sort -u >"$work/defined"
awk -v p="$prefix" '$2 == "I" && $3 ~ /^__imp_/ { n = substr($3, 7); if (p != "" && substr(n, 1, 1) == p) n = substr(n, 2); print n }' \
  "$work/symbols" | LC_ALL=C sort -u >"$work/imported"
LC_ALL=C comm -23 "$work/defined" "$work/imported" >"$work/own"
status=0
for provider in "$@"; do
  dll_exports "$objdump" "$provider" | LC_ALL=C sort -u >"$work/exports"
  if [ ! -s "$work/exports" ]; then
    echo "$(basename "$provider") exports nothing: wrong file?"
    status=1
    continue
  fi
  shadowed=$(LC_ALL=C comm -12 "$work/own" "$work/exports")
  if [ -n "$shadowed" ]; then
    echo "$(basename "$dll") defines names that $(basename "$provider") exports:"
    echo "$shadowed"
    status=1
  else
    echo "$(basename "$dll") defines none of the $(wc -l <"$work/exports") exports of $(basename "$provider")"
  fi
done
exit $status
