#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Blazewick! need, when missing.
# Both README commands call this; it is the one list of what the project needs from the system.
# With --web it also installs what the browser build and its test need (scripts/web.sh,
# scripts/web-test.sh); with --arm64, what the ARM64 cross build and its tests need
# (scripts/arm64.sh); with --windows what the Windows build and its tests need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  libpng-dev zlib1g-dev libmp3lame-dev libebur128-dev libfftw3-dev
  googletest libgtest-dev libbenchmark-dev libmpfr-dev libx11-dev
  clang libclang-rt-dev
  xvfb xdotool x11-apps x11-utils libgl1-mesa-dri
  openbox
  nlohmann-json3-dev libseccomp-dev
  desktop-file-utils appstream dpkg-dev lintian groff-base
  libcpp-httplib-dev libsqlite3-dev libpq-dev libssl-dev libicu-dev
  postgresql wrk util-linux curl
  libcurl4-openssl-dev ca-certificates
)
# The browser build: the WebAssembly compiler, the source packages' unpacker (dpkg-dev, above),
# and the headless browser its test drives. npm fetches that test's driver; Node.js builds from
# other sources carry their own npm, so it is only asked for where no npm is on the PATH.
web_packages=(emscripten node-acorn nodejs chromium python3)
if [ "${1:-}" = --web ]; then
  packages+=("${web_packages[@]}")
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
# The Windows build: the mingw-w64 cross compilers (-posix: std::thread), m4 for GMP's build,
# wine to run its tests, icoutils to make the icon, and zip for what a player downloads
# (scripts/windows.sh).
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  m4 wine wine64 zip icoutils)
if [ "${1:-}" = --windows ]; then
  packages+=("${windows_packages[@]}")
fi
# The ARM64 cross build: the cross compilers, qemu-user to run what it builds, and the arm64
# -dev packages of the game's libraries beside the amd64 ones (multiarch). libjack-dev:arm64 is
# named, or apt removes the amd64 one to satisfy SDL's. Each arm64 -dev package brings its amd64
# twin to the same version, so this runs on the machine that builds, against what its archive
# has that day. No libpq-dev: one architecture at a time only, and the build leaves the board out.
arm64_packages=(crossbuild-essential-arm64 qemu-user-static
  libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-mixer-dev:arm64 libsdl2-ttf-dev:arm64
  libjack-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 libmp3lame-dev:arm64 libebur128-dev:arm64
  libfftw3-dev:arm64 libgtest-dev:arm64 libbenchmark-dev:arm64 libmpfr-dev:arm64 libx11-dev:arm64
  libcurl4-openssl-dev:arm64 libicu-dev:arm64 libssl-dev:arm64)
add_arm64=false
if [ "${1:-}" = --arm64 ]; then
  packages+=("${arm64_packages[@]}")
  dpkg --print-foreign-architectures | grep -qx arm64 || add_arm64=true
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
if $add_arm64; then "${sudo[@]}" dpkg --add-architecture arm64; fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
