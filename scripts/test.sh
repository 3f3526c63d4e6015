#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three times: plainly with GCC,
# under AddressSanitizer + UndefinedBehaviorSanitizer + LeakSanitizer, and with clang, so the
# replays must give the same digests on both compilers; then the ARM64 cross build's replays
# under qemu-user, and the browser build's test, where they must give them in WebAssembly too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in default asan clang; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset tests"
  ctest --preset "$preset"
done
# The ARM64 cross build, its replays and package checked under qemu-user, and the bytes it must
# share with the GCC build.
echo "== arm64 build and tests"
bash scripts/arm64.sh
ctest --preset arm64 -R '^replay[.]|^install[.]files'
bash scripts/same-bytes.sh build/default build/arm64
echo "== browser build and tests"
bash scripts/web-test.sh
echo "== Windows build and tests under wine"
bash scripts/windows/test.sh
