#!/usr/bin/env bash
# Writes scripts/web/sdl2-cache.cmake, the answers of SDL2's CMake probes for this emscripten,
# which scripts/web/deps.sh hands to SDL2's configure (cmake -C) so it skips the probes (about
# 160 emcc runs, minutes on a small machine). Run it again after a change of emscripten or of
# SDL2's pinned version:
#   bash scripts/web/sdl2-cache.sh [CONFIGURED_SDL2_BUILD_DIR]
# Without a folder it configures SDL2 from build/web-deps/src afresh, probes and all.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/scripts/web/sdl2-cache.cmake
dir=${1:-}
if [ -z "$dir" ]; then
  export NODE_PATH=/usr/share/nodejs
  src=$(ls -d build/web-deps/src/libsdl2-[0-9]*/ | head -1)
  dir=$root/build/web-deps/probe/sdl
  rm -rf "$dir"
  # The same options as deps.sh's build of SDL2, so the same probes run.
  emcmake cmake -S "$src" -B "$dir" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >/dev/null
fi
emcc_version=$(emcc -dumpversion 2>/dev/null || echo unknown)
{
  echo "# SDL2's CMake probe answers for emscripten $emcc_version, written by scripts/web/sdl2-cache.sh"
  echo "# from a full configure; scripts/web/deps.sh loads them with cmake -C."
  grep -E '^(HAVE_[A-Z0-9_]+|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=' "$dir/CMakeCache.txt" | sort \
    | sed -E 's/^([A-Z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
} >"$out"
echo "$(grep -c '^set(' "$out") probe answers in $out"
