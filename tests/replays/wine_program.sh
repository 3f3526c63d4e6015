#!/usr/bin/env bash
# Runs a Windows program under wine as run_replay.sh runs the simulator: the folders it is given
# as POSIX paths (/tmp/...) are handed over as wine's Z: drive, which is the machine's root.
#   wine_program.sh PROGRAM.exe [ARGS...]
set -euo pipefail
program=$1
shift
args=()
for a in "$@"; do
  [[ $a == /* ]] && a="Z:${a//\//\\}"
  args+=("$a")
done
exec wine "$program" "${args[@]}"
