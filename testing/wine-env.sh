# Sourced by the Wine scripts: the environment of every Wine command of a build.
# A window test in lane k (KR_WINE_LANE, 1 and up) has a prefix and a display
# of its own under lanes/k; lane 0 and every other test use the build's own.
# The sourcing script sets `here` to the folder of these scripts.
lane_dir="$build"
case "${KR_WINE_LANE:-0}" in
  0) ;;
  *[!0-9]*) echo "KR_WINE_LANE is not a lane number: $KR_WINE_LANE" >&2; exit 1 ;;
  *) lane_dir="$build/lanes/$KR_WINE_LANE" ;;
esac
WINEPREFIX="$lane_dir/wineprefix"
# The test displays have no X resource database, as a desktop session has:
# libX11 would then look for the ~/.Xdefaults files at every default asked
# for, thousands of times in one start of the catalog program.
XENVIRONMENT="$here/x-resources"
export XENVIRONMENT
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
