#!/usr/bin/env bash
# The size the real game's window opens at, under Xvfb and openbox, on a laptop's, a 1080p and
# a 4K screen with the default settings: as large as fits in 90 % of the height, at a whole
# multiple when that fills at least 85 % of it (2x on 1080p, 4x on 4K), else fitted at 4:3
# (920 x 690 on 1366 x 768).
# Fails when Xvfb, openbox or xdotool is missing: the install list brings them.
#   opening_size_test.sh GAME ASSET_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/drive_real_game.sh"
game=$(realpath "$1") assets=$(realpath "$2")
need_tools Xvfb openbox xdotool
scratch_folder "$assets"
mkdir -p "$work/home" "$work/config/blazewick"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
printf '# mine\n' >"$work/config/blazewick/settings.ini"  # no controls card
status=0

# opens_at SCREEN SIZE: on a screen of SCREEN (WxH) the window opens at SIZE (WxH).
opens_at() {
  local screen=$1 want=$2 window= got=
  rm -f "$work/display"
  start_xvfb "$work" "${screen}x24"
  start_openbox "$work"
  (cd "$work" && SDL_AUDIODRIVER=dummy exec "$game") >"$work/game.log" 2>&1 &
  game_pid=$!
  find_game_window
  if [[ -z $window ]]; then
    echo "FAIL: $screen: no window captioned \"Blazewick!\""; cat "$work/game.log"; status=1
  else
    sleep 0.5
    got=$({ xdotool getwindowgeometry "$window" 2>&1 || true; } | awk '/Geometry/ {print $2}')
    if [[ $got == "$want" ]]; then echo "ok  : on $screen the window opens at $got"
    else echo "FAIL: on $screen the window opens at $got, not $want"; status=1; fi
  fi
  stop_display
}

opens_at 1366x768 920x690
opens_at 1920x1080 1280x960
opens_at 3840x2160 2560x1920
exit $status
