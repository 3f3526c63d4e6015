#!/usr/bin/env bash
# The title measure of bench/title_cpu.sh for four shooters packaged by Debian, beside the floor
# (bench/present_floor.cpp at 1280 x 960) and our own title at 2x, in one run on one Xvfb screen
# of 1920 x 1080 with no GPU: each program's share of one core over SECONDS (default 20) after
# three seconds of start-up, and its peak resident memory. A shooter that is not installed is
# left out (apt-get install starfighter chromium-bsu xsoldier powermanga). Not part of the tests.
#   bench/peers.sh BUILD_DIR [SECONDS]
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/cpu_share.sh"
source "$here/../tools/drive_real_game.sh"
build=$(cd "$1" && pwd) seconds=${2:-20}
work=$(mktemp -d)
xvfb_pid= pid=
stop() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  [[ -n $pid ]] && wait "$pid" 2>/dev/null || true
  pid=
}
cleanup() {
  stop
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/Graphics.data" "$build/Sound.data" "$work/"
mkdir -p "$work/home" "$work/config/blazewick"
printf '[display]\nfullscreen = false\n' >"$work/config/blazewick/settings.ini"
start_xvfb "$work" 1920x1080x24

# measure NAME PROGRAM ARGS...: one row, or a note when the program is missing or stops.
measure() {
  local name=$1 program=$2
  shift 2
  if ! command -v "$program" >/dev/null; then
    printf '| %s | not installed | | |\n' "$name"
    return
  fi
  (cd "$work" && HOME="$work/home" XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy exec "$program" "$@") \
    >"$work/$name.log" 2>&1 &
  pid=$!
  sleep 3
  if ! kill -0 "$pid" 2>/dev/null; then
    printf '| %s | stopped at start (see its log) | | |\n' "$name"
    pid=
    return
  fi
  sample_share "$pid" "$seconds"
  printf '| %s | %s | %s | %s |\n' "$name" "$share" \
    "$(awk -v s="$share" -v f="${floor:-$share}" 'BEGIN { if (f > 0) printf "%.2f", s / f; else print "-" }')" "$peak_mb"
  stop
}

printf '| program | %% of one core | / floor | peak RSS MB |\n|---|---|---|---|\n'
floor=
measure "floor (1280 x 960)" "$build/bench/blazewick_present_floor" 1280 960
floor=$share
measure "Blazewick! title at 2x" "$build/blazewick"
export PATH="$PATH:/usr/games"
measure "Starfighter" starfighter
measure "Chromium B.S.U." chromium-bsu
measure "XSoldier" xsoldier
measure "Powermanga" powermanga --window --nosound
