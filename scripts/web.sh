#!/usr/bin/env bash
# Builds the game for the browser into build/web: index.html, index.js, index.wasm and
# index.data (the two archives and the font). Installs what is missing, builds SDL and its
# companions for WebAssembly once (scripts/web/deps.sh), and the art and sound with the desktop
# build's generator.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh --web
export NODE_PATH=/usr/share/nodejs   # emcc's JavaScript tools need acorn from there
bash scripts/web/deps.sh
prefix=$root/build/web-deps/prefix

echo "== desktop build of the art and sound"
cmake --preset default >/dev/null
cmake --build --preset default --target blazewick_assets

echo "== browser build"
# node 20 refuses emcmake's own emulator option; the game's page goes straight to build/web.
emcmake cmake -S . -B build/web-obj -G Ninja -Wno-dev \
  -DCMAKE_BUILD_TYPE=Release -DBLAZEWICK_WERROR=ON \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" \
  -DBLAZEWICK_ASSETS_DIR="$root/build/default" \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$root/build/web" >/dev/null
cmake --build build/web-obj --target blazewick

echo
echo "The game's page is in build/web ($(du -sh build/web | cut -f1)). Serve it over HTTP, for example:"
echo "    python3 -m http.server -d build/web"
echo "and open http://localhost:8000/ (a page opened as a file cannot load its data)."
