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
    libgtest-dev libgmock-dev googletest libbenchmark-dev libmuparser-dev zlib1g-dev \
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 \
    wine wine64 xvfb x11-apps imagemagick fonts-ipafont-gothic locales python3 util-linux openssl \
    python3-ezdxf libxml2-utils msitools \
    python3-ezdxf libreoffice-calc-nogui \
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

# Whether the kernel runs 32-bit x86 programs: a virtual machine without
# 32-bit support refuses them ("Exec format error"), and there the 32-bit
# Wine cannot start either. The probe is a minimal 32-bit program that only
# exits with 0 (no loader, no libraries).
kr_runs_32bit_programs() {
  local folder probe status
  # In the build folder: a temporary folder may forbid running programs.
  folder="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build"
  mkdir -p "$folder" && probe=$(mktemp "$folder/.x86-probe.XXXXXX") || return 1
  # ELF header, one loadable segment, then: mov eax,1; mov ebx,0; int 0x80.
  printf '%b' \
    '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
    '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' \
    '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00' \
    '\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08' \
    '\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00' \
    '\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x00\x00\x00\x00\xcd\x80' >"$probe"
  chmod +x "$probe"
  "$probe" >/dev/null 2>&1
  status=$?
  rm -f "$probe"
  return $status
}

# Installs the 32-bit Wine for the x86 tests. Returns 1, having installed
# nothing, when this machine cannot run 32-bit programs: installing wine32
# there would also break the 64-bit Wine that the other tests use.
kr_install_wine32() {
  if ! kr_runs_32bit_programs; then
    echo "== the x86 tests cannot run here: this machine does not run 32-bit programs;" \
      "going on without them (wine32 is not installed)"
    if dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
      echo "== wine32 is installed but cannot work on this machine; if Wine fails to start," \
        "remove it with: apt-get remove wine32:i386"
    fi
    return 1
  fi
  if ! dpkg --print-foreign-architectures | grep -q i386; then
    kr_sudo dpkg --add-architecture i386
    kr_sudo apt-get update -qq
  fi
  kr_apt_install wine32:i386
}
