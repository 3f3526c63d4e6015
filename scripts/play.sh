#!/usr/bin/env bash
# Installs what is missing, builds the game and its art and sound, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
cd build/default
exec ./blazewick
