#!/usr/bin/env bash
# The real game in a real X window (Xvfb, no GPU) on its title screen for SECONDS (default 20),
# twice: at 1x (a 1024 x 768 screen, where 2x does not fit) and at the default window size of a
# 1080p desktop (1920 x 1080: 2x, 1280 x 960). For each it prints the share of one core it used
# (process CPU time over wall time) and its memory at the end, the peak resident set beside the
# anonymous memory (heap and our own mappings, not the drivers' mapped libraries).
#   bench/title_cpu.sh BUILD_DIR [SECONDS]
# BUILD_DIR holds the built game with Graphics.data and Sound.data (build/default after
# scripts/play.sh). Set SDL_RENDER_DRIVER=opengl to measure Mesa's OpenGL on the processor, the
# renderer SDL picks when the game does not choose.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cpu_share.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../tools/drive_real_game.sh"
build=$(cd "$1" && pwd) seconds=${2:-20}
work=$(mktemp -d)
xvfb_pid= game_pid=
stop() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  [[ -n $game_pid ]] && wait "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && wait "$xvfb_pid" 2>/dev/null || true
  game_pid= xvfb_pid=
}
cleanup() {
  stop
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/Graphics.data" "$build/Sound.data" "$work/"

# title_on SCREEN WHAT: the title on an Xvfb screen of SCREEN (WxHxDEPTH), measured.
title_on() {
  rm -f "$work/display"
  start_xvfb "$work" "$1"
  # A settings folder of its own, so the player's settings neither change nor colour the figure.
  (cd "$work" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy exec "$build/blazewick") \
    >"$work/game.log" 2>&1 &
  game_pid=$!
  sleep 2   # start-up and the title's first second are not the steady state
  measure_share "$game_pid" "$seconds" "$2"
  stop
}

title_on 1024x768x24 "title at 1x (640 x 480)"
title_on 1920x1080x24 "title at the default size of a 1080p desktop (2x, 1280 x 960)"
