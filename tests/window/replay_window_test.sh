#!/usr/bin/env bash
# A real run kept and watched: the real game in an X window (Xvfb) starts a run with Space,
# fires and sweeps for a few seconds and is quit with Escape; it must leave one file in
# replays/ that the simulator checks ok with the score the game kept as its best. Then the game
# watches that file (--replay) at 4x and must end by itself at the run's end, and a copy whose
# play no longer matches must stay open over its message until Backspace, exiting cleanly.
# Fails when Xvfb or xdotool is missing: the install list brings them.
#   replay_window_test.sh GAME SIM ASSET_DIR STALE_REPLAY
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/drive_real_game.sh"
game=$1 sim=$2 assets=$3 stale=$4
need_tools Xvfb xdotool
scratch_folder "$assets"
start_xvfb "$work" 1600x1200x24
mkdir -p "$work/home" "$work/config"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"

# Starts the game with ARGS in the scratch folder, output in LOG; `window` is its window or "".
start_game() { start_game_in "$work" "$game" "$@"; }
fail() { echo "FAIL: $*"; exit 1; }

start_game "$work/play.log"
[[ -n $window ]] || { cat "$work/play.log"; fail "no window"; }
sleep 1.5
# The first start's card, put away: the key that closes it is never the game's.
xdotool keydown Return sleep 0.1 keyup Return
sleep 0.3
xdotool keydown space sleep 0.1 keyup space
sleep 3.5            # the white cover, then the run
xdotool keydown z
for _ in 1 2 3; do
  xdotool keydown Left; sleep 0.8; xdotool keyup Left
  xdotool keydown Right; sleep 0.8; xdotool keyup Right
done
xdotool keyup z
xdotool key Escape
wait_for_exit "$game_pid"
[[ $exit_code == 0 ]] || { cat "$work/play.log"; fail "the game did not quit cleanly on Escape ($exit_code)"; }
game_pid=
shopt -s nullglob
kept=("$work"/replays/run-*.replay)
[[ ${#kept[@]} -eq 1 ]] || fail "${#kept[@]} files in replays/, not 1"
best=$(cat "$work/Hiscore.sav")
echo "ok  : the run is kept as $(basename "${kept[0]}"), best score $best"

mkdir "$work/check"
cp "$assets/Graphics.data" "$assets/Sound.data" "$work/check/"
checked=$("$sim" --replay "${kept[0]}" --workdir "$work/check") || fail "the simulator did not check the run: $checked"
[[ $checked == "ok: score $best, level "* ]] || fail "the simulator says '$checked'; the game kept $best"
echo "ok  : the simulator checks it: $checked"

# Watched at 4x, the run ends the program by itself; nothing new is kept, the best stays.
start_game "$work/watch.log" --replay "${kept[0]}"
[[ -n $window ]] || { cat "$work/watch.log"; fail "no window to watch in"; }
xdotool key equal sleep 0.2 key equal
for _ in $(seq 30); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.5; done
wait_for_exit "$game_pid"
[[ $exit_code == 0 ]] || { cat "$work/watch.log"; fail "watching did not end by itself ($exit_code)"; }
game_pid=
echo "ok  : watching ended with the run"
after=("$work"/replays/run-*.replay)
[[ ${#after[@]} -eq 1 ]] || fail "watching kept a run of its own"
[[ $(cat "$work/Hiscore.sav") == "$best" ]] || fail "watching changed the best score"

# A copy whose first digest no longer matches stops over its message and waits for Backspace.
"$stale" "${kept[0]}" "$work/stale.replay" || fail "no stale copy"
start_game "$work/stale.log" --replay "$work/stale.replay"
[[ -n $window ]] || { cat "$work/stale.log"; fail "no window for the stale copy"; }
sleep 3
kill -0 "$game_pid" 2>/dev/null || { cat "$work/stale.log"; fail "the stale copy ended the program"; }
xdotool key BackSpace
wait_for_exit "$game_pid"
[[ $exit_code == 0 ]] || { cat "$work/stale.log"; fail "Backspace did not stop watching cleanly ($exit_code)"; }
game_pid=
echo "ok  : a stale copy waits over its message until Backspace"
