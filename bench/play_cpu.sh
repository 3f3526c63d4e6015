#!/usr/bin/env bash
# The bot fighting the level 9 boss, paced at 60 frames a second like the game, drawn through
# SDL's software renderer by the simulator (headless): prints the share of one core the process
# used (CPU time over wall time) over SECONDS (default 20) of the fight, and its memory.
#   bench/play_cpu.sh BUILD_DIR [SECONDS]
# BUILD_DIR holds tools/sim/blazewick-sim, Graphics.data and Sound.data. With seed 2 the bot
# reaches the boss at frame 6,250 or so and fights it until frame 33,600; the measurement
# starts at frame 6,600 (110 s in), so a run takes about two minutes and a quarter.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cpu_share.sh"
build=$(cd "$1" && pwd) seconds=${2:-20}
readonly seed=2 first_frame=6600 fps=60
work=$(mktemp -d)
sim_pid=
cleanup() {
  [[ -n $sim_pid ]] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/Graphics.data" "$build/Sound.data" "$work/"

last_frame=$((first_frame + (seconds + 10) * fps))  # room to spare; the run is stopped early
"$build/tools/sim/blazewick-sim" --seed "$seed" --bot "$seed" --frames "$last_frame" --realtime \
  --workdir "$work" >"$work/sim.log" 2>&1 &
sim_pid=$!
# Paced frames: frame N is shown N / 60 s after start-up, which takes well under a second.
sleep $((first_frame / fps))
kill -0 "$sim_pid" 2>/dev/null || { echo "the simulator stopped early:" >&2; cat "$work/sim.log" >&2; exit 1; }

measure_share "$sim_pid" "$seconds" "boss fight"
