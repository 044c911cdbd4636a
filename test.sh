#!/usr/bin/env bash
# Installs what is missing, builds every preset and runs every test.
#   ./test.sh          native (sanitized) tests, bounded fuzz runs, win64 tests
#                      under Wine, win32 build, benchmarks built
#   ./test.sh --x86    also runs the win32 tests under 32-bit Wine
set -euo pipefail
cd "$(dirname "$0")"
. ./tools/setup.sh

x86=0
for arg in "$@"; do
  case "$arg" in
    --x86) x86=1 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

kr_install_base
# On a machine that cannot run 32-bit programs the x86 tests are left out
# and everything else still runs.
if [ "$x86" = 1 ] && ! kr_install_wine32; then
  x86=0
fi

jobs=$(nproc)
for preset in native fuzz win64 win32 native-release; do
  echo "== build $preset"
  # The x86 build makes its tests only when they are to run.
  extra=()
  [ "$preset" = win32 ] && extra=(-DKR_TESTS=$([ "$x86" = 1 ] && echo ON || echo OFF))
  cmake --preset "$preset" "${extra[@]}" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

status=0
run_tests() {
  echo "== test $1"
  ctest --preset "$1" -j "$jobs" || status=1
}
run_tests native
run_tests fuzz
run_tests win64
[ "$x86" = 1 ] && run_tests win32
exit $status
