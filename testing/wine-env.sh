# Sourced by the Wine scripts: the environment of every Wine command of a build.
WINEPREFIX="$build/wineprefix"
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
