#!/usr/bin/env bash
# Each replay's check against its digests (no rendering), timed one at a time: natively with the
# desktop build's headless simulator, and under wine with the Windows build's simulator.
#   bash bench/replay_check_times.sh     (after scripts/test.sh, or the default build and
#                                          scripts/windows/test.sh)
# Prints one Markdown table row a replay: name, frames, native seconds, wine seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
native=$root/build/default/tools/sim/blazewick-sim-headless
wine_sim=$root/build/win64/tests/replays/blazewick-sim-under-wine
for program in "$native" "$wine_sim"; do
  [[ -x $program ]] || { echo "no $program: build the default and windows presets first" >&2; exit 1; }
done
export WINEPREFIX=$root/build/wine-prefix HOME=$root/build/wine-home WINEDEBUG=-all
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot >/dev/null 2>&1 </dev/null
seconds() {
  local start end
  start=$(date +%s.%N)
  bash tests/replays/run_replay.sh "$1" build/default "$2" no-render >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
echo "| replay | frames | native (s) | wine (s) |"
echo "|---|---:|---:|---:|"
for args in tests/replays/*.args; do
  name=$(basename "$args" .args)
  frames=$(grep -o -- '--frames [0-9]*' "$args" | cut -d' ' -f2)
  printf '| %s | %s | %.2f | %.2f |\n' "$name" "${frames:-?}" "$(seconds "$native" "$name")" "$(seconds "$wine_sim" "$name")"
done
