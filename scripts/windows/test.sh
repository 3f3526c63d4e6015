#!/usr/bin/env bash
# Cross-builds the game and its tests for 64-bit Windows and runs them under wine: the unit
# tests, the save files' Windows tests, every replay against its digests, and the game drawing
# its title on an X server. Wine's prefix and home are inside build/, so nothing is written to
# the machine's own home.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
bash scripts/install-deps.sh --windows
bash scripts/windows/deps.sh >/dev/null

echo "== desktop build of the art, sound and icons"
cmake --preset default >/dev/null
cmake --build --preset default --target blazewick_assets blazewick_xwd_lit

# As the windows preset sets them, for the wine server this script keeps running meanwhile.
export WINEPREFIX=$root/build/wine-prefix HOME=$root/build/wine-home WINEDEBUG=-all
mkdir -p "$HOME" "$WINEPREFIX"  # the server starts in the prefix; wineboot then fills it
echo "== Windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows
echo "== Windows tests under wine"
# One wine server for every test, rather than one started and stopped by each, and its services
# started here: started by the first test, they would hold its output open and ctest would wait.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot >/dev/null 2>&1 </dev/null
ctest --preset windows -j "$(nproc)"
