#!/usr/bin/env bash
# Installs what is missing, builds, and starts the score board on its embedded database in
# ./board-data, listening on 127.0.0.1:8080. Any further options go to blazewick-board.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/blazewick-board --data board-data --listen 127.0.0.1:8080 "$@"
