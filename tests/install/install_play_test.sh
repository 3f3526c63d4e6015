#!/usr/bin/env bash
# The installed game as a player meets it: install into a scratch root (DESTDIR), start the
# game from an empty folder with HOME, XDG_DATA_HOME and XDG_CONFIG_HOME in scratch folders,
# see the title drawn, start a run and hold no keys until the ship is destroyed (about three
# minutes), see the result screen, quit with Escape. The best score must then be in
# $XDG_DATA_HOME/blazewick, nothing in the working folder, and no asset reported missing.
#   install_play_test.sh CMAKE BUILD_DIR XWD_LIT
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/drive_real_game.sh"
cmake=$1 build=$2 lit=$3
for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
# A run with no keys held lasts about 10,000 frames (170 s at 60 frames a second); a busy
# machine draws fewer frames a second.
run_limit_seconds=600

tmp=$(mktemp -d)
xvfb_pid= game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

DESTDIR=$tmp/root "$cmake" --install "$build" --prefix /usr >/dev/null
game=$tmp/root/usr/bin/blazewick
mkdir "$tmp/work" "$tmp/home"
saves=$tmp/data/blazewick

start_xvfb "$tmp" 800x600x24

(cd "$tmp/work" && HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config SDL_AUDIODRIVER=dummy \
   exec "$game") >"$tmp/game.log" 2>&1 &
game_pid=$!

window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Blazewick!$' 2>/dev/null | head -n1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "FAIL: no window captioned \"Blazewick!\""; cat "$tmp/game.log"; exit 1; }
# No window manager: the pointer over the window and the focus on it send the keys there.
xdotool mousemove --window "$window" 320 240 || true
xdotool windowfocus "$window" || true
press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }

sleep 2               # the title's black cover clears over one second
xwd -silent -id "$window" -out "$tmp/title.xwd"
"$lit" "$tmp/title.xwd" 30 64 || fail "the title is not drawn"

press space
echo "run started; waiting for the ship to be destroyed"
started=$SECONDS
until [[ -f $saves/Hiscore.sav ]]; do
  kill -0 "$game_pid" 2>/dev/null || { cat "$tmp/game.log"; echo "FAIL: the game ended during the run"; exit 1; }
  [[ -z $(ls -A "$tmp/work") ]] || { echo "FAIL: the working folder holds: $(ls -A "$tmp/work")"; exit 1; }
  if (( SECONDS - started > run_limit_seconds )); then echo "FAIL: no result screen after $run_limit_seconds s"; exit 1; fi
  sleep 1
done
echo "ok  : the run ended after $(( SECONDS - started )) s and the best score was written"
sleep 3               # the result screen's white cover clears over one second
xwd -silent -id "$window" -out "$tmp/result.xwd"
"$lit" "$tmp/result.xwd" 30 16 || fail "the result screen is not drawn"

press Escape
wait_for_exit "$game_pid"
code=$exit_code
[[ -z $code ]] || game_pid=  # still running: the clean-up stops it
[[ -n $code ]] || { echo "FAIL: the game did not quit on Escape"; exit 1; }
[[ $code -eq 0 ]] && echo "ok  : exit code 0" || fail "the game exited with $code"

score=$(cat "$saves/Hiscore.sav")
[[ $score =~ ^[0-9]+$ ]] && echo "ok  : $saves/Hiscore.sav holds $score" || fail "Hiscore.sav holds '$score'"
[[ $(stat -c %a "$saves") == 700 ]] || fail "the save folder's mode is $(stat -c %a "$saves"), not 700"
if [[ -z $(ls -A "$tmp/work") ]]; then echo "ok  : nothing written to the working folder"; else
  fail "the working folder holds: $(ls -A "$tmp/work")"
fi
if grep -q '^blazewick:' "$tmp/game.log"; then fail "the game reported:"; grep '^blazewick:' "$tmp/game.log"; fi
exit $status
