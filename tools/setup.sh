# Sourced by test.sh and run.sh: installs the Debian packages the build and
# the tests need, skipping what is already there. Works as root and through sudo.

kr_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

kr_missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

kr_apt_install() {
  local missing
  missing=$(kr_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "== installing:" $missing
  kr_sudo apt-get update -qq
  # shellcheck disable=SC2086
  kr_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# Open CASCADE serves the 3D library and, in a checker of its own, reads back
# the STEP and IGES files the library writes. FreeCAD's command line is not
# installed: Debian's freecad-python3 pulls about 150 packages (1.2 GB: Qt
# WebEngine, VTK, MPI) and reads these files with the same Open CASCADE.
kr_install_base() {
  kr_apt_install cmake make g++ clang libclang-rt-14-dev \
    libgtest-dev libgmock-dev googletest libbenchmark-dev libmuparser-dev \
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 \
    wine wine64 xvfb x11-apps imagemagick fonts-ipafont-gothic locales python3 util-linux \
    libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev \
    libocct-visualization-dev libocct-data-exchange-dev libgl1-mesa-dri
  # Wine needs the Unix locale behind LC_ALL=ja_JP.UTF-8 to map code page 932
  # file names; generate it once.
  if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
      echo 'ja_JP.UTF-8 UTF-8' | kr_sudo tee -a /etc/locale.gen >/dev/null
    kr_sudo locale-gen >/dev/null
  fi
}

kr_install_wine32() {
  if ! dpkg --print-foreign-architectures | grep -q i386; then
    kr_sudo dpkg --add-architecture i386
    kr_sudo apt-get update -qq
  fi
  kr_apt_install wine32:i386
}
