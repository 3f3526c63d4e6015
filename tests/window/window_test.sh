#!/usr/bin/env bash
# The real game in a real X window (Xvfb): start it in a fresh folder with the asset archives,
# find the window by its caption, start a run with Space, hold Z and Left, take two window
# dumps and check what they show, quit with Escape, and check the exit code and the best-score
# file. Exits 77 (skipped) when Xvfb, xdotool or xwd is missing.
#   window_test.sh GAME ASSET_DIR XWD_CHECK
set -euo pipefail
game=$1 assets=$2 checker=$3
for tool in Xvfb xdotool xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid= game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$assets/Graphics.data" "$assets/Sound.data" "$work/"

# Xvfb picks a free display itself and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

(cd "$work" && SDL_AUDIODRIVER=dummy exec "$game") >"$work/game.log" 2>&1 &
game_pid=$!

window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Blazewick!$' 2>/dev/null | head -n1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "no window captioned \"Blazewick!\""; cat "$work/game.log"; exit 1; }
echo "window $window on $DISPLAY"
# No window manager: the pointer over the window and the focus on it send the keys there.
xdotool mousemove --window "$window" 320 240 || true
xdotool windowfocus "$window" || true

press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }

sleep 1.5            # the title's black cover clears over one second
press space
sleep 3.5            # two seconds of white cover, then the game scene opens
xdotool keydown z Left
sleep 1.0
xwd -silent -id "$window" -out "$work/a.xwd"
sleep 0.5
xwd -silent -id "$window" -out "$work/b.xwd"
xdotool keyup z Left

status=0
"$checker" "$work/a.xwd" "$work/b.xwd" || status=1
if [[ -n ${BLAZEWICK_WINDOW_KEEP:-} ]]; then cp "$work/a.xwd" "$work/b.xwd" "$BLAZEWICK_WINDOW_KEEP/"; fi

press Escape
code=
for _ in $(seq 100); do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid" && code=0 || code=$?
    break
  fi
  sleep 0.1
done
game_pid=
if [[ -z $code ]]; then echo "FAIL: the game did not quit on Escape"; exit 1; fi
if [[ $code -ne 0 ]]; then echo "FAIL: the game exited with $code"; status=1; else echo "ok  : exit code 0"; fi
if [[ -f $work/Hiscore.sav ]]; then
  echo "ok  : Hiscore.sav written ($(cat "$work/Hiscore.sav"))"
else
  echo "FAIL: no Hiscore.sav"; status=1
fi
exit $status
