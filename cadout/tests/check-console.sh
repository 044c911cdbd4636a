#!/bin/sh
# A program is a console program: its PE header names the console subsystem.
# Usage: check-console.sh OBJDUMP PROGRAM
subsystem=$("$1" -p "$2" | awk '$1 == "Subsystem" { print $2 }')
if [ "$subsystem" != "00000003" ]; then
  echo "$(basename "$2") has subsystem ${subsystem:-none}, not the console (00000003)"
  exit 1
fi
echo "$(basename "$2") is a console program"
