#!/usr/bin/env bash
# The installed game as a player meets it, from an empty folder with HOME, XDG_DATA_HOME and
# XDG_CONFIG_HOME in scratch folders. Installed into a prefix (cmake --install, program in bin/):
# the title is drawn and Escape quits. Installed from the Debian package (program in
# /usr/games): the window has the game's icon, the title is drawn, a run started and played
# with no keys held until the ship is destroyed (about three minutes), the result screen is
# drawn and Escape quits. The best score must then be in $XDG_DATA_HOME/blazewick, nothing in
# the working folder, and nothing reported by either.
#   install_play_test.sh CMAKE CPACK BUILD_DIR VERSION XWD_LIT
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../tools/drive_real_game.sh"
source "$here/build_package.sh"
cmake=$1 cpack=$2 build=$3 version=$4 lit=$5
for tool in Xvfb xdotool xwd xprop dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
# A run with no keys held lasts about 10,000 frames (170 s at 60 frames a second); a busy
# machine draws fewer frames a second.
run_limit_seconds=600
icon_size=64  # pixels: the icon built into the game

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

DESTDIR=$tmp/prefix "$cmake" --install "$build" --prefix /usr >/dev/null
build_package "$cpack" "$build" "$version" "$tmp/pkg" || exit 1
dpkg-deb -x "$deb" "$tmp/package"
mkdir "$tmp/work" "$tmp/home"
saves=$tmp/data/blazewick

start_xvfb "$tmp" 800x600x24

# start_game PROGRAM LOG starts the game from the empty working folder and sets game_pid and
# window; exits the test when no window comes.
start_game() {
  (cd "$tmp/work" && HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config SDL_AUDIODRIVER=dummy \
     exec ${BLAZEWICK_TEST_EMULATOR:-} "$1") >"$2" 2>&1 &
  game_pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Blazewick!$' 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || { echo "FAIL: no window captioned \"Blazewick!\" from $1"; cat "$2"; exit 1; }
  # No window manager: the pointer over the window and the focus on it send the keys there.
  xdotool mousemove --window "$window" 320 240 || true
  xdotool windowfocus "$window" || true
}
press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }
# see_title NAME: the title's black cover clears over one second.
see_title() {
  sleep 2
  xwd -silent -id "$window" -out "$tmp/title.xwd"
  "$lit" "$tmp/title.xwd" 30 64 || fail "the title of $1 is not drawn"
}
# quit_game NAME LOG: Escape ends the game with status 0, having reported nothing.
quit_game() {
  press Escape
  wait_for_exit "$game_pid"
  local code=$exit_code
  [[ -n $code ]] || { echo "FAIL: $1 did not quit on Escape"; exit 1; }
  game_pid=
  [[ $code -eq 0 ]] && echo "ok  : $1 exits with 0" || fail "$1 exited with $code"
  if grep -q '^blazewick:' "$2"; then fail "$1 reported:"; grep '^blazewick:' "$2"; fi
}

start_game "$tmp/prefix/usr/bin/blazewick" "$tmp/prefix.log"
see_title "the game installed into a prefix"
press Escape          # puts away the controls card a first start shows: it never quits
sleep 0.5
quit_game "the game installed into a prefix" "$tmp/prefix.log"
rm -rf "$tmp/data" "$tmp/config"

start_game "$tmp/package/usr/games/blazewick" "$tmp/game.log"
# The icon as X holds it: width, height, then one ARGB value a pixel. The ship covers about
# half of it; an icon of nothing, or of a solid square, is no icon of ours.
# The window is open a moment before its icon is set.
for _ in $(seq 50); do
  xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$tmp/icon" 2>&1
  grep -q '=' "$tmp/icon" && break
  sleep 0.1
done
read -r -a icon <<<"$(sed 's/^[^=]*= *//; s/,//g' "$tmp/icon")"
if [[ ${icon[0]:-} == "$icon_size" && ${icon[1]:-} == "$icon_size" && ${#icon[@]} -eq $(( 2 + icon_size * icon_size )) ]]; then
  opaque=0
  for argb in "${icon[@]:2}"; do (( (argb >> 24) >= 128 )) && opaque=$(( opaque + 1 )); done
  share=$(( 100 * opaque / (icon_size * icon_size) ))
  (( share >= 25 && share <= 75 )) && echo "ok  : the window's icon is $icon_size x $icon_size, $share % opaque" ||
    fail "the window's icon is $share % opaque"
else
  fail "the window has no $icon_size x $icon_size icon: $(head -c 200 "$tmp/icon")"
fi
see_title "the packaged game"

press Return          # puts away the controls card a first start shows over the title
sleep 0.5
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
quit_game "the packaged game" "$tmp/game.log"

score=$(cat "$saves/Hiscore.sav")
[[ $score =~ ^[0-9]+$ ]] && echo "ok  : $saves/Hiscore.sav holds $score" || fail "Hiscore.sav holds '$score'"
[[ $(stat -c %a "$saves") == 700 ]] || fail "the save folder's mode is $(stat -c %a "$saves"), not 700"
if [[ -z $(ls -A "$tmp/work") ]]; then echo "ok  : nothing written to the working folder"; else
  fail "the working folder holds: $(ls -A "$tmp/work")"
fi
exit $status
