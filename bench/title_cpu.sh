#!/usr/bin/env bash
# The real game in a real X window (Xvfb) on its title screen for SECONDS (default 20): prints
# the share of one core it used (process CPU time over wall time) and its memory at the end,
# the peak resident set beside the anonymous memory (heap and our own mappings, not the
# drivers' mapped libraries).
#   bench/title_cpu.sh BUILD_DIR [SECONDS]
# BUILD_DIR holds the built game with Graphics.data and Sound.data (build/default after
# scripts/play.sh). Set SDL_RENDER_DRIVER=software to measure SDL's software renderer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cpu_share.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../tools/drive_real_game.sh"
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

start_xvfb "$work" 1024x768x24

# A settings folder of its own, so the player's settings neither change nor colour the figure.
(cd "$work" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy exec "$build/blazewick") \
  >"$work/game.log" 2>&1 &
game_pid=$!
sleep 2   # start-up and the title's first second are not the steady state

measure_share "$game_pid" "$seconds" "title"
