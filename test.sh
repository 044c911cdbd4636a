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

jobs=$(nproc)
# Phases may overlap, so each writes its time to a file, a line each; the
# win64 tests write their output to a file of their own.
times_file=$(mktemp)
win64_log=$(mktemp)
trap 'rm -f "$times_file" "$win64_log"' EXIT
phase() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  local took=$((SECONDS - start))
  printf '%-22s %4d:%02d%s\n' "$name" $((took / 60)) $((took % 60)) \
    "$([ $status = 0 ] || echo "  (failed)")" >> "$times_file"
  echo "== $name took $((took / 60))m $((took % 60))s"
  return $status
}
phase install kr_install_base
# On a machine that cannot run 32-bit programs the x86 tests are left out
# and everything else still runs.
if [ "$x86" = 1 ] && ! kr_install_wine32; then
  x86=0
fi

build() {
  local preset=$1 extra=() targets=()
  # Each preset builds only what it runs: the fuzz preset its fuzz targets,
  # the release preset its benchmarks; the x86 build makes its tests only
  # when they are to run.
  [ "$preset" = win32 ] && extra=(-DKR_TESTS=$([ "$x86" = 1 ] && echo ON || echo OFF))
  [ "$preset" = fuzz ] && targets=(--target kr_fuzz_targets)
  [ "$preset" = native-release ] && targets=(--target kr_bench_targets)
  echo "== build $preset"
  cmake --preset "$preset" "${extra[@]}" >/dev/null &&
    cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
}

# Window tests under Wine run in lanes of their own (see cmake/Kestrel.cmake)
# and wait on Wine and the X server part of the time: one test more than
# there are cores.
test_jobs() {
  case "$1" in
    win64 | win32) echo $((jobs + 1)) ;;
    *) echo "$jobs" ;;
  esac
}

for preset in native fuzz win64; do
  phase "build $preset" build "$preset"
done

# The Windows tests run at normal priority, in the background; meanwhile the
# rest of the builds and tests run at the lowest priority, so they take only
# the processor time the Windows tests leave while waiting on Wine and X.
echo "== test win64 (in the background; its output follows when it ends)"
phase "test win64" ctest --preset win64 -j "$(test_jobs win64)" > "$win64_log" 2>&1 &
win64_tests=$!

status=0
(
  renice -n 19 -p "$BASHPID" >/dev/null
  rest=0
  phase "build win32" build win32 || exit 1
  phase "build native-release" build native-release || exit 1
  for preset in native fuzz; do
    echo "== test $preset"
    phase "test $preset" ctest --preset "$preset" -j "$(test_jobs "$preset")" || rest=1
  done
  exit $rest
) || status=1

wait "$win64_tests" || status=1
echo "== test win64 output"
cat "$win64_log"
if [ "$x86" = 1 ]; then
  echo "== test win32"
  phase "test win32" ctest --preset win32 -j "$(test_jobs win32)" || status=1
fi
echo "== time of each phase (minutes:seconds; the builds and tests after the win64 build ran beside its tests)"
sed 's/^/   /' "$times_file"
exit $status
