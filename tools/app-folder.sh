# Sourced by run.sh and by the journey tests: the Windows package's
# application folder, laid out the same way for both.
#
#   kr_app_targets <build>          the CMake targets the folder needs, one a
#                                   line (the 3D library only where the build
#                                   makes it)
#   kr_app_folder <build> <app> [registry keyword]
#                                   lays out <app>: every program and library
#                                   of the package, the language resources,
#                                   the main ini of the full edition and the
#                                   sample catalog in its "db" folder
#
# Programs and libraries are named one by one, so that the test stand-ins
# built into the same bin folder never reach the package.

kr_app_programs="kestrelmain.exe partslist.exe sheetfill.exe krout.exe"
kr_app_libraries="bxrcode.dll bxrbase.dll bxrgrid.dll bxrlayer.dll krresjp.dll krrescn.dll
  bxredit.dll bxrdxf.dll krcad.dll bxrtool.dll"

# True when the build makes the 3D library (an Open CASCADE for mingw given).
kr_app_has_3d() {
  grep -q '^KR_OCCT_MINGW:[A-Z]*=..*' "$1/CMakeCache.txt" 2>/dev/null
}

kr_app_targets() {
  local name
  for name in $kr_app_programs $kr_app_libraries; do echo "${name%.*}"; done
  echo sample_catalog
  if kr_app_has_3d "$1"; then echo kr3d; fi
}

kr_app_folder() {
  local build=$1 app=$2 keyword=${3:-KestrelRun} name
  rm -rf "$app"
  mkdir -p "$app/db"
  for name in $kr_app_programs $kr_app_libraries; do
    cp "$build/bin/$name" "$app/" || return 1
  done
  local lib3d=""
  if [ -f "$build/bin/kr3d.dll" ] && kr_app_has_3d "$build"; then
    cp "$build/bin/kr3d.dll" "$app/" && lib3d=kr3d.dll
  fi
  cp -r "$build/samples/kestrel.tdm" "$build/samples/kestrel.tdi" "$build/samples/00010001" \
    "$app/db/" || return 1
  kr_app_ini "$keyword" "$lib3d" >"$app/bxrinfo.ini"
}

# The main ini of the full edition on the local sample catalog. The
# application code is the standalone program's edition with the editing
# right (0x4) and without the data-output bit (0x10, which locks the
# database choice); its third byte is 0, not the 8 of the general CAD
# edition, which keeps the data editor out of a program of application type
# 0 (and shows the CAD type selector, which stays hidden here: the output
# goes to the stored CAD type, DXF when none is stored).
# The database folder is the application folder's "db". The user menu
# (MENUCMD) holds the catalog maintenance tool, one item per command of
# bxrtool.dll under a menu of its own. The 3D library and its outputs are
# named only when it was built.
kr_app_ini() {
  local keyword=$1 lib3d=$2
  printf '%s\r\n' \
    "[SET]" \
    "TITLE=Kestrel" \
    "KEYNAME=$keyword" \
    "DBSUBFOLDER=db" \
    "APPCODE=0x21000027" \
    "PARTSLISTEXENAME=partslist.exe"
  [ -n "$lib3d" ] && printf '%s\r\n' "DLL_3D=$lib3d"
  printf '%s\r\n' \
    "[FUNC]" \
    "ONLINE=0" \
    "EDIT=1" \
    "DXF_EX=1" \
    "DXF_IM=1" \
    "KESTREL_INFO=1" \
    "KESTREL_EX=1" \
    "KESTREL_IM=1" \
    "CADDATAIN=1" \
    "EXCAD=1"
  [ -n "$lib3d" ] && printf '%s\r\n' "VIEW3D=1" "IGES_EX=1" "STEP_EX=1"
  # Kind 0 opens the tool's menu at position 5, the items (kind 1, always
  # enabled) go into it.
  local n=1 item
  printf '%s\r\n' "[MENUCMD]" "$n=33000;5;0;0;0;0;Tools"
  for item in "KRUpdateSetupInfo|Installer database..." \
              "bxrCreateExcel|Parts list output..." \
              "bxrCatInfoOptimize|Optimise catalog..." \
              "bxrCatInfoSetting|Catalog attributes..." \
              "bxrCatInfoEditURL|Catalog links..." \
              "bxrCreateBxrEditCatInfoDlg|Catalog access rights..." \
              "bxrPartsIndexComp|Model number matching..." \
              "KRXMLMapping|Model number comparison..." \
              "KR3D_PartsReg|3D data registration..." \
              "bxrSetPartsInfoToClipBroad|Copy part information"; do
    printf '%s\r\n' "$((n + 1))=$((33000 + n));5;$((n - 1));1;0;4;${item#*|};bxrtool.dll;${item%%|*}"
    n=$((n + 1))
  done
}
