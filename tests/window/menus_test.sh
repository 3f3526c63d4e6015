#!/usr/bin/env bash
# The controls card, the pause menu and the options in the real game, tried as a player would
# with xdotool under Xvfb and openbox: a first start shows the card over the title, a key puts
# it away and F1 brings it back (window dumps checked for it); P opens the pause menu and the
# game then sleeps (at most 2 % of a core over 3 s); P, Down twice to Options, Return, Left
# three times and BackSpace twice leave `music = 70` in the settings file; Escape quits. Then, on a 1366 x 768
# screen in full screen, the picture is more than 700 pixels tall.
# Fails when Xvfb, openbox, xdotool or xwd is missing: the install list brings them all.
#   menus_test.sh GAME ASSET_DIR XWD_CHECK
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/drive_real_game.sh"
game=$1 assets=$2 checker=$3
need_tools Xvfb openbox xdotool xwd

work=$(mktemp -d)
xvfb_pid= game_pid= wm_pid=
stop_display() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  game_pid= wm_pid= xvfb_pid=
}
cleanup() {
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
cp "$assets/Graphics.data" "$assets/Sound.data" "$work/"
mkdir -p "$work/home" "$work/config"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
settings="$work/config/blazewick/settings.ini"
status=0
ok() { echo "ok  : $1"; }
fail() { echo "FAIL: $1"; status=1; }

# An X server of SCREEN with openbox on it.
start_display() {
  rm -f "$work/display"
  start_xvfb "$work" "$1"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  sleep 1
  kill -0 "$wm_pid" 2>/dev/null || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }
}

# As window_test.sh: the game's window once it is mapped and stays the same for half a second.
start_game() {
  (cd "$work" && SDL_AUDIODRIVER=dummy exec "$game") >"$1" 2>&1 &
  game_pid=$!
  window=
  local seen=
  for _ in $(seq 40); do
    seen=$(xdotool search --onlyvisible --name '^Blazewick!$' 2>/dev/null | head -n1 || true)
    if [[ -n $seen && $seen == "$window" ]]; then break; fi
    window=$seen
    sleep 0.25
  done
  [[ -n $window ]] || { echo "FAIL: no window captioned \"Blazewick!\""; cat "$1"; exit 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
  xdotool mousemove --window "$window" 20 20 || true
}
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.15; }
# card_shown: whether the window shows the controls card (at 2x on the 1920 x 1080 screen).
card_shown() {
  xwd -silent -id "$window" -out "$work/shot.xwd"
  "$checker" --card 2 "$work/shot.xwd" >"$work/card.txt"
}

start_display 1920x1080x24
start_game "$work/game.log"
sleep 2.5  # the card waits a second for the title's cover to clear
if card_shown; then ok "the first start shows the controls card over the title ($(cat "$work/card.txt"))"
else fail "no controls card on the first start ($(cat "$work/card.txt"))"; fi
press Return
if card_shown; then fail "Return did not put the card away"; else ok "a key puts the card away"; fi
press F1
if card_shown; then ok "F1 on the title shows the card ($(cat "$work/card.txt"))"
else fail "F1 on the title shows no card ($(cat "$work/card.txt"))"; fi
press F1
if card_shown; then fail "F1 again did not put the card away"; else ok "F1 again puts it away"; fi

# Open, the menu freezes the game, which sleeps on its events.
press p
sleep 0.5
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
before=$(cpu_ticks)
sleep 3
used=$(( $(cpu_ticks) - before ))
ticks_per_second=$(getconf CLK_TCK)
# 2 % of a core over 3 s.
if (( used * 100 <= ticks_per_second * 3 * 2 )); then ok "the pause menu sleeps ($used clock ticks of processor time in 3 s)"
else fail "with the pause menu open the game used $used clock ticks in 3 s (at most $(( ticks_per_second * 6 / 100 )))"; fi
press p

# From the title: its menu, Options (below Start and Replays), music down three steps, back twice.
for key in p Down Down Return Left Left Left BackSpace BackSpace; do press "$key"; done
sleep 0.3
if grep -qx 'music = 70' "$settings" 2>/dev/null; then ok "the options leave music = 70 in the settings file"
else fail "$settings does not hold music = 70: $(grep music "$settings" 2>/dev/null || echo 'no file')"; fi

press Escape
wait_for_exit "$game_pid"
if [[ $exit_code == 0 ]]; then ok "Escape quits with 0"; game_pid=
elif [[ -z $exit_code ]]; then fail "the game did not quit on Escape"
else fail "the game exited with $exit_code"; game_pid=; tail -n 20 "$work/game.log"; fi
stop_display

# A laptop's screen in full screen: scale auto fills its height.
sed -i 's/^fullscreen = .*/fullscreen = true/' "$settings"
grep -qx 'fullscreen = true' "$settings" || printf '[display]\nfullscreen = true\n' >>"$settings"
start_display 1366x768x24
start_game "$work/laptop.log"
sleep 1.5
xwd -silent -id "$window" -out "$work/laptop.xwd"
height=$("$checker" --height "$work/laptop.xwd")
if (( height > 700 )); then ok "full screen on 1366 x 768 shows the picture $height pixels tall"
else fail "full screen on 1366 x 768 shows the picture only $height pixels tall"; fi
press Escape
wait_for_exit "$game_pid"
[[ -z $exit_code ]] || game_pid=
exit $status
