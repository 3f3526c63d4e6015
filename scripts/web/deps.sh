#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and FreeType once as static WebAssembly libraries
# into build/web-deps/prefix, from Debian's source packages at the pinned versions below.
# Reused as it stands when the prefix is complete; delete build/web-deps to build it again.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
deps=$root/build/web-deps
prefix=$deps/prefix
stamp=$prefix/.complete
[ -f "$stamp" ] && exit 0

# Source package = version. FreeType stands in for the copy SDL2_ttf's upstream vendors, which
# Debian's package leaves out.
sources=(
  libsdl2=2.26.5+dfsg-1
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  libsdl2-ttf=2.20.1+dfsg-2
  freetype=2.12.1+dfsg-5+deb12u4
)

# apt-get source reads Debian's source indexes through a list, indexes and cache of its own
# under build/web-deps/apt, so building the page changes nothing in the machine's /etc/apt or
# /var/lib/apt, and needs no root. The list names the machine's own Debian archives (its
# mirror and keyring), as deb-src; Debian's own servers where the machine names none.
apt_dir=$deps/apt
apt_options=(
  -o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
)
# As root apt fetches as root, not as its own user, who may not write here: said, not warned.
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)

# deb-src lines for the Debian archives of the machine's one-line lists and deb822 files.
debian_source_lines() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb .*(deb|security)\.debian\.org' "$f" | sed 's/^deb /deb-src /' || true
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # One paragraph a source: a deb-src line for each of its addresses and suites.
    awk -v RS= '
      /URIs:[^\n]*(deb|security)\.debian\.org/ {
        uris = suites = components = key = ""
        n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) {
          line = lines[i]
          if (line ~ /^#/) continue
          if (sub(/^URIs:[ \t]*/, "", line)) uris = line
          else if (sub(/^Suites:[ \t]*/, "", line)) suites = line
          else if (sub(/^Components:[ \t]*/, "", line)) components = line
          else if (sub(/^Signed-By:[ \t]*/, "", line)) key = line
        }
        option = key == "" ? "" : "[signed-by=" key "] "
        nu = split(uris, u, /[ \t]+/); ns = split(suites, s, /[ \t]+/)
        for (a = 1; a <= nu; a++) for (b = 1; b <= ns; b++)
          if (u[a] != "" && s[b] != "") print "deb-src " option u[a] " " s[b] " " components
      }' "$f"
  done
}

write_source_list() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local lines
  lines=$(debian_source_lines | sort -u)
  if [ -z "$lines" ]; then
    local key="[signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]"
    lines="deb-src $key http://deb.debian.org/debian bookworm bookworm-updates main
deb-src $key http://deb.debian.org/debian-security bookworm-security main"
  fi
  printf '%s\n' "$lines" >"$apt_dir/sources.list.new"
  # A changed list needs its indexes fetched again.
  if ! cmp -s "$apt_dir/sources.list.new" "$apt_dir/sources.list"; then
    mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
    rm -f "$apt_dir/lists/"*_Sources* "$apt_dir/lists/"*Release*
  else
    rm -f "$apt_dir/sources.list.new"
  fi
  if ! ls "$apt_dir/lists/"*_Sources* >/dev/null 2>&1; then
    echo "== web deps: Debian's source indexes into $apt_dir (apt-get update)"
    apt-get "${apt_options[@]}" update -qq
  fi
}

fetch_sources() {
  mkdir -p "$deps/src"
  local entry name
  for entry in "${sources[@]}"; do
    name=${entry%%=*}
    if ! ls -d "$deps/src/$name"-[0-9]*/ >/dev/null 2>&1 && \
       ! ls -d "$deps/src/${name#lib}"-[0-9]*/ >/dev/null 2>&1; then
      echo "== web deps: apt-get source $entry"
      (cd "$deps/src" && apt-get source -qq "${apt_options[@]}" "$entry" >/dev/null)
    fi
  done
}

# The unpacked folder of one source package (Debian names it after the upstream tarball).
src_dir() {
  local d
  for d in "$deps/src/$1"-[0-9]*/; do [ -d "$d" ] && { echo "${d%/}"; return; }; done
  echo "web deps: no unpacked source for $1 in $deps/src" >&2; exit 1
}

# One static release library, configured with emcmake and installed into the prefix.
build_one() {
  local name=$1 dir=$2; shift 2
  echo "== web deps: $name"
  local b=$deps/obj/$name
  rm -rf "$b"
  emcmake cmake -S "$dir" -B "$b" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
  cmake --build "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
}

export NODE_PATH=/usr/share/nodejs   # emcc's JavaScript optimiser needs acorn from there
write_source_list
fetch_sources
rm -rf "$prefix"
mkdir -p "$prefix" "$deps/obj"

# SDL's own configure probes the compiler about 160 times at seconds each; the answers for this
# emscripten are kept in sdl2-cache.cmake, so it configures in seconds. The video, audio and
# joystick backends are the browser's; no threads (they would need special server headers).
build_one sdl2 "$(src_dir libsdl2)" -C "$root/scripts/web/sdl2-cache.cmake" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
sdl2_dir=$prefix/lib/cmake/SDL2
build_one freetype "$(src_dir freetype)" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Pictures through SDL2_image's own PNG loader, sound through SDL2_mixer's own MP3 decoder.
build_one sdl2_image "$(src_dir libsdl2-image)" -DSDL2_DIR="$sdl2_dir" \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build_one sdl2_mixer "$(src_dir libsdl2-mixer)" -DSDL2_DIR="$sdl2_dir" \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS="" -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
build_one sdl2_ttf "$(src_dir libsdl2-ttf)" -DSDL2_DIR="$sdl2_dir" \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -Dfreetype_DIR="$prefix/lib/cmake/freetype"
touch "$stamp"
echo "== web deps: ready in $prefix ($(du -sh "$prefix" | cut -f1))"
