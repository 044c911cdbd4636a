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
phase_start=$SECONDS
phase_times=()
phase_done() {
  local took=$((SECONDS - phase_start))
  phase_times+=("$(printf '%-22s %4d:%02d' "$1" $((took / 60)) $((took % 60)))")
  echo "== $1 took $((took / 60))m $((took % 60))s"
  phase_start=$SECONDS
}
phase_done "install"

for preset in native fuzz win64 win32 native-release; do
  echo "== build $preset"
  # Each preset builds only what it runs: the fuzz preset its fuzz targets,
  # the release preset its benchmarks; the x86 build makes its tests only
  # when they are to run.
  extra=()
  targets=()
  [ "$preset" = win32 ] && extra=(-DKR_TESTS=$([ "$x86" = 1 ] && echo ON || echo OFF))
  [ "$preset" = fuzz ] && targets=(--target kr_fuzz_targets)
  [ "$preset" = native-release ] && targets=(--target kr_bench_targets)
  cmake --preset "$preset" "${extra[@]}" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
  phase_done "build $preset"
done

status=0
run_tests() {
  echo "== test $1"
  ctest --preset "$1" -j "$2" || status=1
  phase_done "test $1"
}
run_tests native "$jobs"
run_tests fuzz "$jobs"
# Window tests under Wine run in lanes of their own (one more than there are
# cores, see cmake/Kestrel.cmake) and wait on Wine and the X server part of
# the time: one test more than there are cores.
run_tests win64 $((jobs + 1))
[ "$x86" = 1 ] && run_tests win32 $((jobs + 1))
echo "== time of each phase (minutes:seconds)"
printf '   %s\n' "${phase_times[@]}"
exit $status
