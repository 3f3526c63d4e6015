#!/usr/bin/env bash
# The real game in a real X window (Xvfb) on its title screen for SECONDS (default 20): prints
# the share of one core it used (process CPU time over wall time) and its memory at the end,
# the peak resident set beside the anonymous memory (heap and our own mappings, not the
# drivers' mapped libraries).
#   bench/title_cpu.sh BUILD_DIR [SECONDS]
# BUILD_DIR holds the built game with Graphics.data and Sound.data (build/default after
# scripts/play.sh). Set SDL_RENDER_DRIVER=software to measure SDL's software renderer.
set -euo pipefail
build=$(cd "$1" && pwd) seconds=${2:-20}
work=$(mktemp -d)
xvfb_pid= game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/Graphics.data" "$build/Sound.data" "$work/"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# A settings folder of its own, so the player's settings neither change nor colour the figure.
(cd "$work" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy exec "$build/blazewick") \
  >"$work/game.log" 2>&1 &
game_pid=$!
sleep 2   # start-up and the title's first second are not the steady state

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
start_cpu=$(cpu_ticks) start_wall=$(date +%s.%N)
sleep "$seconds"
end_cpu=$(cpu_ticks) end_wall=$(date +%s.%N)
peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$game_pid/status")
anon_kb=$(awk '/^Anonymous/ {print $2}' "/proc/$game_pid/smaps_rollup")
awk -v c0="$start_cpu" -v c1="$end_cpu" -v w0="$start_wall" -v w1="$end_wall" -v hz="$ticks" \
    -v peak="$peak_kb" -v anon="$anon_kb" 'BEGIN {
  printf "title for %.1f s: %.1f %% of one core; peak resident %.1f MB, anonymous %.1f MB\n",
         w1 - w0, 100 * (c1 - c0) / hz / (w1 - w0), peak / 1024, anon / 1024 }'
