#!/usr/bin/env bash
# Practice in the real game in an X window (Xvfb): a run of some twelve seconds is played and
# kept, then watched with --replay, paused, sought to its start and 10 s on (Home, Right,
# Right) and taken over there (T); a few seconds of fire later Escape quits. replays/ must then
# hold the practice run too, which the simulator checks ok as taken over at frame 601 (Home is
# the first frame, 1), and which, watched at 8x, ends by itself; the best score is the first
# run's throughout.
# Fails when Xvfb or xdotool is missing: the install list brings them.
#   practice_window_test.sh GAME SIM ASSET_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/drive_real_game.sh"
game=$1 sim=$2 assets=$3
need_tools Xvfb xdotool
scratch_folder "$assets"
start_xvfb "$work" 1600x1200x24
mkdir -p "$work/home" "$work/config"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"

# Starts the game with ARGS in the scratch folder, output in LOG; `window` is its window or "".
start_game() { start_game_in "$work" "$game" "$@"; }
fail() { echo "FAIL: $*"; exit 1; }
quit_and_wait() {
  xdotool key Escape
  wait_for_exit "$game_pid"
  [[ $exit_code == 0 ]] || { cat "$1"; fail "the game did not quit cleanly on Escape ($exit_code)"; }
  game_pid=
}

start_game "$work/play.log"
[[ -n $window ]] || { cat "$work/play.log"; fail "no window"; }
sleep 1.5
xdotool keydown Return sleep 0.1 keyup Return   # the first start's card
sleep 0.3
xdotool keydown space sleep 0.1 keyup space
sleep 3.5            # the white cover, then the run
xdotool keydown z
for _ in 1 2 3 4 5 6; do
  xdotool keydown Left; sleep 0.7; xdotool keyup Left
  xdotool keydown Right; sleep 0.7; xdotool keyup Right
done
xdotool keyup z
quit_and_wait "$work/play.log"
shopt -s nullglob
kept=("$work"/replays/run-*.replay)
[[ ${#kept[@]} -eq 1 ]] || fail "${#kept[@]} files in replays/, not 1"
best=$(cat "$work/Hiscore.sav")
echo "ok  : the run is kept as $(basename "${kept[0]}"), best score $best"

start_game "$work/watch.log" --replay "${kept[0]}"
[[ -n $window ]] || { cat "$work/watch.log"; fail "no window to watch in"; }
for key in p Home Right Right t; do xdotool keydown "$key" sleep 0.1 keyup "$key" sleep 0.1; done
xdotool keydown z; sleep 2; xdotool keyup z
kill -0 "$game_pid" 2>/dev/null || { cat "$work/watch.log"; fail "the game ended before the practice run was quit"; }
quit_and_wait "$work/watch.log"
after=("$work"/replays/run-*.replay)
[[ ${#after[@]} -eq 2 ]] || fail "${#after[@]} files in replays/ after the practice run, not 2"
practice=
for f in "${after[@]}"; do [[ $f == "${kept[0]}" ]] || practice=$f; done
[[ $(cat "$work/Hiscore.sav") == "$best" ]] || fail "the practice run changed the best score"
echo "ok  : the practice run is kept as $(basename "$practice"), the best score still $best"

mkdir "$work/check"
cp "$assets/Graphics.data" "$assets/Sound.data" "$work/check/"
checked=$("$sim" --replay "$practice" --workdir "$work/check") || fail "the simulator did not check the practice run: $checked"
[[ $checked == "ok: score "*", practice from frame 601" ]] || fail "the simulator says '$checked'"
echo "ok  : the simulator checks it: $checked"

# Watched at 8x it plays the first run's keys, then the player's, to its end, by itself.
start_game "$work/again.log" --replay "$practice"
[[ -n $window ]] || { cat "$work/again.log"; fail "no window to watch the practice run in"; }
for _ in 1 2 3; do xdotool keydown equal sleep 0.1 keyup equal sleep 0.1; done
for _ in $(seq 30); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.5; done
wait_for_exit "$game_pid"
[[ $exit_code == 0 ]] || { cat "$work/again.log"; fail "watching the practice run did not end by itself ($exit_code)"; }
game_pid=
echo "ok  : watching the practice run ends with it"
