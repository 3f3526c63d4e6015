#!/usr/bin/env bash
# Cross-builds the game for 64-bit ARM Linux into build/arm64, with its Debian package
# build/arm64/blazewick_VERSION_arm64.deb. Installs what is missing first (the cross compilers,
# qemu-user and the arm64 libraries, scripts/install-deps.sh --arm64); the build runs the art
# and sound generator under qemu-user, and `ctest --preset arm64` runs the tests there too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --arm64
cmake --preset arm64 >/dev/null
cmake --build --preset arm64
(cd build/arm64 && cpack -G DEB >cpack.log 2>&1) || { cat build/arm64/cpack.log; exit 1; }
echo "The ARM64 package: $(ls build/arm64/blazewick_*_arm64.deb)"
