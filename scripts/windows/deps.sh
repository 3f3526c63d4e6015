#!/usr/bin/env bash
# Builds the Windows build's libraries once, as static mingw-w64 libraries, from Debian's source
# packages at the pinned versions below: SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and FreeType for
# the game, GoogleTest, GMP and MPFR for its tests. Prints the prefix's path on its last line.
# The prefix lives in the machine's cache, /var/cache/blazewick/windows-KEY, KEY naming the
# source versions and this script and the toolchain file, so a clone reuses it and a change of
# either builds afresh; where that folder cannot be written, in build/windows-deps.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
toolchain=$root/platform/windows/mingw-w64.cmake
mingw=x86_64-w64-mingw32

sources=(
  libsdl2=2.26.5+dfsg-1
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  libsdl2-ttf=2.20.1+dfsg-2
  freetype=2.12.1+dfsg-5+deb12u4
  googletest=1.12.1-0.2
  gmp=2:6.2.1+dfsg1-1.1
  mpfr4=4.2.0-1
)

key=$( { printf '%s\n' "${sources[@]}"; cat "$0" "$toolchain"; } | sha256sum | cut -c1-16)
cache=${BLAZEWICK_CACHE:-/var/cache/blazewick}
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
  echo "windows deps: cannot write the cache folder $cache; building in build/windows-deps" >&2
  cache=$root/build/windows-deps
  mkdir -p "$cache"
fi
deps=$cache/windows-$key
prefix=$deps/prefix
stamp=$prefix/.complete
# The windows preset finds the prefix through build/windows-prefix, whatever its key.
link_prefix() { mkdir -p "$root/build" && ln -sfn "$prefix" "$root/build/windows-prefix"; }
if [ -f "$stamp" ]; then link_prefix; echo "$prefix"; exit 0; fi

# apt-get source reads Debian's source indexes through a list, indexes and cache of its own, so
# fetching changes nothing in the machine's /etc/apt or /var/lib/apt (the browser build's way).
apt_dir=$cache/windows-apt
apt_options=(
  -o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
)
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)

write_source_list() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local f lines=""
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    lines+=$(grep -E '^deb .*(deb|security)\.debian\.org' "$f" | sed 's/^deb /deb-src /' || true)$'\n'
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    lines+=$(awk -v RS= '
      /URIs:[^\n]*(deb|security)\.debian\.org/ {
        uris = suites = components = key = ""
        n = split($0, l, "\n")
        for (i = 1; i <= n; i++) {
          line = l[i]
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
      }' "$f")$'\n'
  done
  lines=$(printf '%s' "$lines" | sed '/^$/d' | sort -u)
  if [ -z "$lines" ]; then
    local k="[signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]"
    lines="deb-src $k http://deb.debian.org/debian bookworm bookworm-updates main
deb-src $k http://deb.debian.org/debian-security bookworm-security main"
  fi
  printf '%s\n' "$lines" >"$apt_dir/sources.list.new"
  if ! cmp -s "$apt_dir/sources.list.new" "$apt_dir/sources.list"; then
    mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
    rm -f "$apt_dir/lists/"*_Sources* "$apt_dir/lists/"*Release*
  else
    rm -f "$apt_dir/sources.list.new"
  fi
  if ! ls "$apt_dir/lists/"*_Sources* >/dev/null 2>&1; then
    echo "== windows deps: Debian's source indexes into $apt_dir (apt-get update)" >&2
    apt-get "${apt_options[@]}" update -qq >&2
  fi
}

src=$deps/src
fetch_sources() {
  mkdir -p "$src"
  local entry name
  for entry in "${sources[@]}"; do
    name=${entry%%=*}
    [ -f "$src/.$name.fetched" ] && continue
    echo "== windows deps: apt-get source $entry" >&2
    (cd "$src" && apt-get source -qq "${apt_options[@]}" "$entry" >/dev/null) || {
      echo "windows deps: apt-get source $entry failed (Debian's source archive, through $apt_dir/sources.list)" >&2
      exit 1
    }
    touch "$src/.$name.fetched"
  done
}

# The unpacked folder of a source package (Debian names it after the upstream tarball).
src_dir() {
  local d
  for d in "$src/$1"-[0-9]*/; do [ -d "$d" ] && { echo "${d%/}"; return; }; done
  echo "windows deps: no unpacked source named $1-VERSION in $src" >&2; exit 1
}

log_fail() { echo "windows deps: building $1 failed; the end of $2:" >&2; tail -30 "$2" >&2; exit 1; }

jobs=$(nproc)
cmake_one() {
  local name=$1 dir=$2; shift 2
  echo "== windows deps: $name" >&2
  local b=$deps/obj/$name log=$deps/obj/$name.log
  rm -rf "$b"
  { cmake -S "$dir" -B "$b" -G Ninja -Wno-dev --toolchain "$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$b" -j "$jobs" && cmake --install "$b"; } >"$log" 2>&1 || log_fail "$name" "$log"
}

autotools_one() {
  local name=$1 dir=$2; shift 2
  echo "== windows deps: $name" >&2
  local b=$deps/obj/$name log=$deps/obj/$name.log
  rm -rf "$b"; mkdir -p "$b"
  (cd "$b" && "$dir/configure" --host=$mingw --prefix="$prefix" --disable-shared --enable-static \
      CC=$mingw-gcc-posix CFLAGS=-O2 "$@" && make -j "$jobs" && make install) >"$log" 2>&1 ||
    log_fail "$name" "$log"
}

write_source_list
fetch_sources
rm -rf "$prefix"
mkdir -p "$prefix" "$deps/obj"

# Each source folder is looked up first, so a missing one stops the build here.
for name in libsdl2 freetype libsdl2-image libsdl2-mixer libsdl2-ttf googletest; do src_dir "$name" >/dev/null; done
cmake_one sdl2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
sdl2_dir=$prefix/lib/cmake/SDL2
cmake_one freetype "$(src_dir freetype)" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Pictures through SDL2_image's own PNG loader, sound through SDL2_mixer's own MP3 decoder, as
# in the browser.
cmake_one sdl2_image "$(src_dir libsdl2-image)" -DSDL2_DIR="$sdl2_dir" \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
cmake_one sdl2_mixer "$(src_dir libsdl2-mixer)" -DSDL2_DIR="$sdl2_dir" \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS="" -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
cmake_one sdl2_ttf "$(src_dir libsdl2-ttf)" -DSDL2_DIR="$sdl2_dir" \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -Dfreetype_DIR="$prefix/lib/cmake/freetype"
cmake_one googletest "$(src_dir googletest)" -Dgtest_disable_pthreads=OFF
# Debian's GMP source leaves out the manual's folder, which configure still asks for: an empty
# makefile stands in for it.
gmp_src=$(src_dir gmp)
[ -f "$gmp_src/doc/Makefile.in" ] || {
  mkdir -p "$gmp_src/doc"
  printf 'all install install-data install-exec check clean distclean uninstall:\n\t@:\n' \
    >"$gmp_src/doc/Makefile.in"
}
autotools_one gmp "$gmp_src"
mpfr_src=$(src_dir mpfr4)
autotools_one mpfr "$mpfr_src" --with-gmp="$prefix"
# Each library's licence, from its Debian source package, for what a player downloads.
mkdir -p "$prefix/licences"
for name in libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype; do
  cp "$(src_dir "$name")/debian/copyright" "$prefix/licences/$name.txt"
done
touch "$stamp"
# Prefixes of other keys are for sources or scripts no longer used.
for old in "$cache"/windows-*/; do
  [ "${old%/}" = "$deps" ] || [ "${old%/}" = "$apt_dir" ] || rm -rf "$old"
done
link_prefix
echo "== windows deps: ready in $prefix ($(du -sh "$prefix" | cut -f1))" >&2
echo "$prefix"
