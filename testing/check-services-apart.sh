#!/bin/sh
# Checks that the layer's services reach the catalog browser only through
# their call-back table: no object of the services refers to a name that an
# object of the browser defines, except the table itself (krsvc::Browser).
# Usage: check-services-apart.sh NM "SERVICES_OBJECTS" "BROWSER_OBJECTS"
# (each a ;-separated list, as CMake gives a target's objects).
nm="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The objects of one list, one path a line.
objects() { printf '%s\n' "$1" | tr ';' '\n' | grep -v '^$'; }
objects "$2" >"$work/services"
objects "$3" >"$work/browser"
if [ ! -s "$work/services" ] || [ ! -s "$work/browser" ]; then
  echo "no objects to compare"
  exit 1
fi
tr '\n' '\0' <"$work/services" | xargs -0 "$nm" -u |
  awk '$1 == "U" { print $2 }' | LC_ALL=C sort -u >"$work/wanted"
tr '\n' '\0' <"$work/browser" | xargs -0 "$nm" --defined-only |
  awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | LC_ALL=C sort -u >"$work/defined"
# The table's getter, with or without the x86 cdecl underscore.
LC_ALL=C comm -12 "$work/wanted" "$work/defined" | grep -v '^_*_ZN5krsvc7BrowserEv$' >"$work/direct"
if [ -s "$work/direct" ]; then
  echo "the services call the browser directly, not through krsvc::Browser():"
  cat "$work/direct"
  exit 1
fi
echo "the services call the browser only through krsvc::Browser()"
