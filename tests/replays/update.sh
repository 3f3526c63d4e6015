#!/usr/bin/env bash
# Records the digests of every replay again, on purpose: after a change that is meant to
# alter the play. Usage: tests/replays/update.sh BUILD_DIR   (default build/default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/default}" && pwd)
for args in "$here"/*.args; do
  bash "$here/run_replay.sh" "$build/tools/sim/blazewick-sim" "$build" "$(basename "$args" .args)" update
done
