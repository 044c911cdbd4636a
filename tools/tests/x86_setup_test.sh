#!/usr/bin/env bash
# The x86 preparation of test.sh on machines that can and cannot run 32-bit
# programs, with the package tools and the build replaced by stubs that log
# what they are asked: where 32-bit programs cannot run, nothing is
# installed (wine32 there breaks the 64-bit Wine too), the reason is said
# plainly and every other preset is still built and tested.
# Usage: x86_setup_test.sh SOURCE_DIR
set -u
source_dir="$(cd "$1" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Stubs: each logs its arguments. dpkg-query reports the packages listed in
# $work/installed as installed ("*": every package), dpkg the foreign architectures in
# $work/arches, locale a Japanese UTF-8 locale.
mkdir -p "$work/bin"
stub() {
  printf '#!/bin/sh\necho "%s $*" >>"%s/log"\n%s\n' "$1" "$work" "${2:-}" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stub apt-get
stub cmake
stub ctest
stub sudo 'exec "$@"'
stub dpkg "[ \"\$1\" = --print-foreign-architectures ] && cat \"$work/arches\" 2>/dev/null; exit 0"
stub dpkg-query "for p; do :; done; grep -qx -e \"\$p\" -e '[*]' \"$work/installed\" 2>/dev/null && printf 'install ok installed'; exit 0"
stub locale 'echo ja_JP.utf8'

reset_case() {
  : >"$work/log"
  : >"$work/installed"
  : >"$work/arches"
}
logged() { grep -q -- "$1" "$work/log"; }

# ---- kr_install_wine32, with the machine's answer given -------------------
# Each case: can the machine run 32-bit programs, is wine32 there already,
# the expected result, whether wine32 gets installed, and a text the output
# must hold.
cases=(
  "no  no  1 no  the x86 tests cannot run here"
  "no  yes 1 no  remove it with: apt-get remove wine32:i386"
  "yes no  0 yes "
)
for c in "${cases[@]}"; do
  read -r runs present want installs text <<<"$c"
  reset_case
  [ "$present" = yes ] && echo "wine32:i386" >"$work/installed"
  out=$(
    PATH="$work/bin:$PATH"
    . "$source_dir/tools/setup.sh"
    if [ "$runs" = yes ]; then kr_runs_32bit_programs() { return 0; }; else kr_runs_32bit_programs() { return 1; }; fi
    kr_install_wine32 2>&1
    echo "result=$?"
  )
  label="32-bit programs run: $runs, wine32 there: $present"
  echo "$out" | grep -q "result=$want" || fail "$label: result is not $want: $out"
  if [ "$installs" = yes ]; then
    logged "apt-get .*install.* wine32:i386" || fail "$label: wine32 was not installed"
    logged "dpkg --add-architecture i386" || fail "$label: i386 was not added"
  else
    logged "apt-get" && fail "$label: apt-get was run: $(cat "$work/log")"
    logged "add-architecture" && fail "$label: the architecture was changed"
    logged "remove" && fail "$label: something was removed"
  fi
  [ -z "$text" ] || echo "$out" | grep -qF -- "$text" || fail "$label: no \"$text\" in: $out"
done

# ---- the probe itself ----------------------------------------------------
# Whatever the machine answers, the probe leaves nothing behind; where its
# folder cannot be made it says no.
reset_case
tree="$work/tree"
mkdir -p "$tree/tools"
cp "$source_dir/test.sh" "$tree/"
cp "$source_dir/tools/setup.sh" "$tree/tools/"
(
  . "$tree/tools/setup.sh"
  kr_runs_32bit_programs
  :
)
leftovers=$(find "$tree/build" -name '.x86-probe.*' 2>/dev/null)
[ -z "$leftovers" ] || fail "the probe left $leftovers"
rm -rf "$tree/build"
echo "not a folder" >"$tree/build"
(
  . "$tree/tools/setup.sh"
  kr_runs_32bit_programs 2>/dev/null
) && fail "the probe says yes without a folder to run it from"

# ---- test.sh --x86 where 32-bit programs cannot run ----------------------
# The probe cannot run (its folder is a file), so the machine counts as one
# without 32-bit support: test.sh says so, installs nothing and builds and
# tests every other preset.
reset_case
echo "*" >"$work/installed"
out=$(PATH="$work/bin:$PATH" bash "$tree/test.sh" --x86 2>&1)
status=$?
[ $status -eq 0 ] || fail "test.sh --x86 ended with $status: $out"
echo "$out" | grep -qF "the x86 tests cannot run here" || fail "test.sh did not say why: $out"
logged "apt-get" && fail "test.sh installed packages: $(cat "$work/log")"
for preset in native fuzz win64 win32 native-release; do
  logged "cmake --build --preset $preset" || fail "test.sh did not build $preset"
done
for preset in native fuzz win64; do
  logged "ctest --preset $preset" || fail "test.sh did not test $preset"
done
logged "ctest --preset win32" && fail "test.sh ran the x86 tests"
logged "cmake --preset win32 -DKR_TESTS=OFF" || fail "test.sh built the x86 tests"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "x86 preparation: all cases pass"
