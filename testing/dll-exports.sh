# Sourced by the export checks: dll_exports OBJDUMP DLL prints the names of
# the DLL's export table, one a line, unsorted.
dll_exports() {
  # objdump prints the export name table as "[ordinal] name" lines.
  "$1" -p "$2" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*\([^[:space:]]*\).*/\1/p'
}
