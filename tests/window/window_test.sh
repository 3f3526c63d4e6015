#!/usr/bin/env bash
# The real game in a real X window (Xvfb, with the openbox window manager for full screen):
# start it in a fresh folder with the asset archives and its own settings folder, find the
# window by its caption and check it opened at 2x (1280 x 960 on a 1920 x 1080 screen), start
# a run with a 5 ms tap of Space, hold Z and Left, take two window dumps and check they show
# the game at 2x, minimise it and check it sleeps (paused), restore it, toggle full screen with
# F11 twice (window size and settings file), quit with Escape, check the exit code and the
# best-score file, then start again with full screen in the settings and check the window
# fills the screen.
# Fails when Xvfb, openbox, xdotool or xwd is missing: the install list brings them all.
#   window_test.sh GAME ASSET_DIR XWD_CHECK
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/drive_real_game.sh"
game=$1 assets=$2 checker=$3
for tool in Xvfb openbox xdotool xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 1
  fi
done

scratch_folder "$assets"

start_xvfb "$work" 1920x1080x24
# The game's settings and openbox's files stay in the work folder, never the user's own.
mkdir -p "$work/home" "$work/config/blazewick"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
settings="$work/config/blazewick/settings.ini"
# A player's file already: no controls card over the title (menus_test.sh sees that one).
printf '# mine\n' >"$settings"

start_openbox "$work"

# Starts the game in the scratch folder with its output in LOG, and sets `window` to its
# window (empty when none shows within ten seconds).
start_game() {
  (cd "$work" && SDL_AUDIODRIVER=dummy exec "$game") >"$1" 2>&1 &
  game_pid=$!
  find_game_window
}

start_game "$work/game.log"
[[ -n $window ]] || { echo "no window captioned \"Blazewick!\""; cat "$work/game.log"; exit 1; }
echo "window $window on $DISPLAY"
status=0
size() { { xdotool getwindowgeometry "$window" 2>&1 || true; } | awk '/Geometry/ {print $2}'; }
expect_size() {
  local got
  got=$(size)
  if [[ $got == "$1" ]]; then echo "ok  : $2 ($got)"; else echo "FAIL: $2: window is $got, not $1"; status=1; fi
}
focus() {
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
  xdotool mousemove --window "$window" 320 240 || true
}
sleep 0.5
expect_size 1280x960 "the window opens at 2x on a 1920 x 1080 screen"
focus

press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }

sleep 1.5            # the title's black cover clears over one second
# A 5 ms tap: pressed and let go between two frames, it must still start the run.
xdotool keydown --delay 0 space sleep 0.005 keyup --delay 0 space
sleep 3.5            # two seconds of white cover, then the game scene opens
xdotool keydown z Left
sleep 1.0
# A slow build (the sanitizers) may still be fading in: look again for a few seconds.
shown=no
for attempt in 1 2 3 4 5 6; do
  xwd -silent -id "$window" -out "$work/a.xwd"
  sleep 0.5
  xwd -silent -id "$window" -out "$work/b.xwd"
  if "$checker" --scale 2 "$work/a.xwd" "$work/b.xwd" >"$work/check.txt" 2>&1; then shown=yes; break; fi
  sleep 1
done
xdotool keyup z Left
cat "$work/check.txt"
[[ $shown == yes ]] || status=1
if [[ -n ${BLAZEWICK_WINDOW_KEEP:-} ]]; then cp "$work/a.xwd" "$work/b.xwd" "$BLAZEWICK_WINDOW_KEEP/"; fi

# Minimised, the game pauses and sleeps on its events: next to no processor time over two
# seconds (running, it draws 60 frames a second). Restored, it plays on.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
xdotool windowminimize --sync "$window" || xdotool windowminimize "$window" || true
sleep 0.5
before=$(cpu_ticks)
sleep 2
used=$(( $(cpu_ticks) - before ))
ticks_per_second=$(getconf CLK_TCK)
if (( used * 10 < ticks_per_second * 2 )); then
  echo "ok  : paused while minimised ($used clock ticks of processor time in 2 s)"
else
  echo "FAIL: minimised, the game still used $used clock ticks in 2 s (at most $(( ticks_per_second / 5 )))"; status=1
fi
focus
sleep 0.5

# Full screen and back, each time written to the settings file.
xdotool key F11
sleep 1
expect_size 1920x1080 "F11 fills the screen"
if grep -qx 'fullscreen = true' "$settings" 2>/dev/null; then echo "ok  : full screen remembered"
else echo "FAIL: $settings does not hold fullscreen = true"; status=1; fi
xdotool key F11
sleep 1
expect_size 1280x960 "F11 again gives the window back"
if grep -qx 'fullscreen = false' "$settings" 2>/dev/null; then echo "ok  : window remembered"
else echo "FAIL: $settings does not hold fullscreen = false"; status=1; fi
focus

press Escape
wait_for_exit "$game_pid"
code=$exit_code
[[ -z $code ]] || game_pid=  # still running: the clean-up stops it
if [[ -z $code ]]; then echo "FAIL: the game did not quit on Escape"; exit 1; fi
if [[ $code -ne 0 ]]; then echo "FAIL: the game exited with $code"; tail -n 40 "$work/game.log"; status=1; else echo "ok  : exit code 0"; fi
if [[ -f $work/Hiscore.sav ]]; then
  echo "ok  : Hiscore.sav written ($(cat "$work/Hiscore.sav"))"
else
  echo "FAIL: no Hiscore.sav"; status=1
fi

# Full screen is remembered: with it in the settings the next start fills the screen.
sed -i 's/^fullscreen = false$/fullscreen = true/' "$settings"
start_game "$work/game2.log"
sleep 1
if [[ -n $window ]]; then expect_size 1920x1080 "the next start opens in full screen"
else echo "FAIL: the game did not start again"; status=1; fi
[[ -n $window ]] && focus
xdotool key Escape
wait_for_exit "$game_pid"
if [[ $exit_code == 0 ]]; then echo "ok  : the second start quit cleanly"
elif [[ -z $exit_code ]]; then echo "FAIL: the second start did not quit on Escape"; status=1
else echo "FAIL: the second start exited with $exit_code"; tail -n 20 "$work/game2.log"; status=1; fi
[[ -z $exit_code ]] || game_pid=  # still running: the clean-up stops it
exit $status
