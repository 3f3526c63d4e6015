#!/usr/bin/env bash
# Builds what a Windows player downloads: build/windows/blazewick-VERSION-win64.zip, a folder
# holding blazewick.exe (64-bit, needing only Windows' own DLLs), its data and font, a
# README.txt and the licences, which unpacks and runs from anywhere. Installs what is missing,
# builds the libraries from Debian's sources once (scripts/windows/deps.sh, cached in
# /var/cache/blazewick), and the art and sound with the desktop build's generator.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh --windows
bash scripts/windows/deps.sh >/dev/null

echo "== desktop build of the art, sound and icons"
cmake --preset default >/dev/null
cmake --build --preset default --target blazewick_assets

echo "== Windows build"
export WINEPREFIX=$root/build/wine-prefix HOME=$root/build/wine-home WINEDEBUG=-all
mkdir -p "$HOME"
cmake --preset windows >/dev/null
cmake --build --preset windows --target blazewick_win64_folder
name=blazewick-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/win64/CMakeCache.txt)-win64
mkdir -p build/windows
zip_file=$root/build/windows/$name.zip
rm -f "$zip_file"
(cd build/win64 && zip -q -r -X "$zip_file" "$name")
echo
echo "Built $zip_file ($(du -h "$zip_file" | cut -f1)). Unpack it anywhere and start $name\\blazewick.exe."
