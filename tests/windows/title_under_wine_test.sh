#!/usr/bin/env bash
# The Windows game as a player unpacks it, under wine on an X server of its own: it answers
# --version, and started from another folder out of a folder whose name has spaces and letters
# outside ASCII, it draws its title (a window dump that is not black), says nothing is wrong,
# and keeps its settings in %APPDATA%\Blazewick.
#   title_under_wine_test.sh GAME_FOLDER XWD_LIT VERSION
set -euo pipefail
folder=$1 xwd_lit=$2 version=$3
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/drive_real_game.sh"
for tool in Xvfb xdotool xwd wine; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
done
[[ -x $xwd_lit ]] || { echo "FAIL: no $xwd_lit: build the desktop game's tests first"; exit 1; }
[[ -f $folder/blazewick.exe ]] || { echo "FAIL: no blazewick.exe in $folder"; exit 1; }
: "${WINEPREFIX:?the tests run with their own WINEPREFIX (the windows preset sets it)}"
# A prefix, and so a wine server and desktop, of its own: wine's desktop takes its X display from
# the first program of a server, and the other tests run theirs without one.
export WINEPREFIX=$WINEPREFIX-window
work=$(mktemp -d)
xvfb_pid= game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work" 1280x1024x24

game="$work/Spiele für Zoë"
cp -r "$folder" "$game"
mkdir "$work/elsewhere"

said=$(cd "$work/elsewhere" && wine "$game/blazewick.exe" --version)
[[ $said == "blazewick $version" ]] || { echo "FAIL: --version said '$said'"; exit 1; }

appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
player=$(winepath -u "$appdata\\Blazewick" 2>/dev/null)
rm -rf "$player"

start_game_in "$work/elsewhere" wine "$work/game.log" "$game/blazewick.exe"
[[ -n $window ]] || { echo "FAIL: no game window came up"; cat "$work/game.log"; exit 1; }
sleep 2  # the title fades in
xwd -silent -id "$window" -out "$work/title.xwd"
"$xwd_lit" "$work/title.xwd" 20 64 || { echo "FAIL: the title is not drawn"; cat "$work/game.log"; exit 1; }
if grep -q 'blazewick:' "$work/game.log"; then
  echo "FAIL: the game reported trouble:"
  cat "$work/game.log"
  exit 1
fi
[[ -f $player/settings.ini ]] || { echo "FAIL: no settings.ini in $player"; ls -la "$player" 2>&1; exit 1; }
echo "the title is drawn; the settings are in $appdata\\Blazewick"
