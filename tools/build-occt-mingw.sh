#!/usr/bin/env bash
# Cross-builds the Open CASCADE toolkits that kr3d.dll needs (modelling,
# Booleans, the OpenGL view, IGES and STEP; no FreeType, FreeImage, TBB,
# Tcl/Tk or Draw) with mingw-w64 from Debian's source package, and installs
# them under a prefix that the Windows presets take as KR_OCCT_MINGW.
# Run outside CI; it takes long.
#
#   tools/build-occt-mingw.sh [x86_64|i686] [PREFIX] [JOBS]
#
# Then, for example:
#   cmake --preset win64 -DKR_OCCT_MINGW=$PWD/build/occt-mingw-x86_64
#   cmake --build --preset win64 -j3 --target kr3d kr3d_smoke_test
#   ctest --preset win64 -R 'kr3d'
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
arch="${1:-x86_64}"
prefix="${2:-$root/build/occt-mingw-$arch}"
jobs="${3:-3}"
case "$arch" in
  x86_64|i686) ;;
  *) echo "architecture x86_64 or i686, not $arch" >&2; exit 2 ;;
esac
work="$root/build/occt-mingw-src"
mkdir -p "$work" "$prefix"

# The source package, fetched with a private source list so that the
# machine's apt configuration stays as it is.
if ! ls -d "$work"/opencascade-*/ >/dev/null 2>&1; then
  apt="$work/apt"
  mkdir -p "$apt/lists/partial"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
  opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
        -o "Dir::State::Lists=$apt/lists")
  apt-get "${opts[@]}" update
  (cd "$work" && apt-get "${opts[@]}" source opencascade)
fi
src=$(ls -d "$work"/opencascade-*/ | head -n 1)

# The toolkits kr3d links; the build adds what they depend on.
toolkits="TKernel;TKMath;TKG2d;TKG3d;TKGeomBase;TKBRep;TKGeomAlgo;TKTopAlgo;TKPrim;TKBO;TKBool"
toolkits+=";TKShHealing;TKMesh;TKService;TKV3d;TKOpenGl;TKXSBase;TKIGES;TKSTEP;TKSTEPBase"

build="$work/build-$arch"
cmake -S "$src" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_LIBRARY_TYPE=Shared \
  -DINSTALL_DIR="$prefix" -DINSTALL_DIR_LAYOUT=Unix \
  -DBUILD_MODULE_FoundationClasses=OFF -DBUILD_MODULE_ModelingData=OFF \
  -DBUILD_MODULE_ModelingAlgorithms=OFF -DBUILD_MODULE_Visualization=OFF \
  -DBUILD_MODULE_ApplicationFramework=OFF -DBUILD_MODULE_DataExchange=OFF \
  -DBUILD_MODULE_Draw=OFF -DBUILD_ADDITIONAL_TOOLKITS="$toolkits" \
  -DUSE_FREETYPE=OFF -DUSE_FREEIMAGE=OFF -DUSE_TBB=OFF -DUSE_TK=OFF -DUSE_VTK=OFF \
  -DUSE_RAPIDJSON=OFF -DUSE_DRACO=OFF -DUSE_FFMPEG=OFF -DUSE_OPENVR=OFF -DUSE_GLES2=OFF \
  -DBUILD_DOC_Overview=OFF -DBUILD_SAMPLES_QT=OFF -DINSTALL_SAMPLES=OFF -DINSTALL_TEST_CASES=OFF
cmake --build "$build" -j "$jobs"
cmake --install "$build"
# The toolkits use the compiler's shared runtime; it goes beside them.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libgcc_s_dw2-1.dll libwinpthread-1.dll; do
  found=$("$arch-w64-mingw32-g++-posix" -print-file-name="$dll")
  [ -f "$found" ] && cp "$found" "$prefix/bin/"
done
echo "Open CASCADE for $arch installed in $prefix"
