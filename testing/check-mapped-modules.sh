#!/bin/sh
# Checks that every module given keeps its sections at the same alignment in
# the file as in memory, so that the loader can map the file instead of
# reading each section (the debugging ones included) into memory at start.
# Usage: check-mapped-modules.sh OBJDUMP MODULE...
objdump="$1"
shift
status=0
for module in "$@"; do
  header=$("$objdump" -p "$module") || { echo "$module: not readable"; status=1; continue; }
  file=$(echo "$header" | awk '$1 == "FileAlignment" { print $2 }')
  section=$(echo "$header" | awk '$1 == "SectionAlignment" { print $2 }')
  if [ -z "$file" ] || [ "$file" != "$section" ]; then
    echo "$(basename "$module"): sections aligned at ${file:-?} in the file, ${section:-?} in memory"
    status=1
  fi
done
[ "$status" = 0 ] && echo "$# modules map their sections from the file"
exit "$status"
