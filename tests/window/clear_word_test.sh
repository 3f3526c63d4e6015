#!/usr/bin/env bash
# The real game says why when it cannot show itself or has lost its data:
# - with no display (DISPLAY and WAYLAND_DISPLAY unset, or a DISPLAY that does not answer) it
#   exits non-zero at once with one "no display" line saying what was tried;
# - a video driver forced with SDL_VIDEODRIVER that does not start prints SDL's error;
# - under Xvfb, with both archives cut in half and an audio driver that cannot open, it says
#   "no sound" once, describes each damaged archive once and each lost picture or sound in one
#   short line, shows those words in a box in its own window (it has no pictures at all), and
#   plays on once a key puts the box away.
# Fails when Xvfb, xdotool or xwd is missing: the install list brings them.
#   clear_word_test.sh GAME ASSET_DIR XWD_CHECK
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/drive_real_game.sh"
game=$(realpath "$1") assets=$(realpath "$2") checker=$(realpath "$3")
need_tools Xvfb xdotool xwd
scratch_folder "$assets"
mkdir -p "$work/home" "$work/config" "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_RENDER_DRIVER
status=0
pass() { echo "ok  : $1"; }
fail() { echo "FAIL: $1"; status=1; }

# Runs the game in the scratch folder with the given environment and expects it to end at once
# (within 5 s) with a non-zero status and LINE on standard error.
expect_refusal() {
  local what=$1 line=$2; shift 2
  local code=0 started ended
  started=$(date +%s%N)
  (cd "$work" && exec env "$@" timeout 20 "$game") >"$work/refused.log" 2>&1 || code=$?
  ended=$(date +%s%N)
  local ms=$(( (ended - started) / 1000000 ))
  if (( code == 0 || code == 124 )); then fail "$what: exit status $code after $ms ms"; cat "$work/refused.log"; return; fi
  if (( ms > 5000 )); then fail "$what: took $ms ms to give up"; fi
  if grep -qxF -- "$line" "$work/refused.log"; then pass "$what: exit $code after $ms ms, \"$line\""
  else fail "$what: no line \"$line\" in:"; cat "$work/refused.log"; fi
  if (( $(wc -l <"$work/refused.log") != 1 )); then fail "$what: not one line"; cat "$work/refused.log"; fi
}

expect_refusal "no display" \
  "blazewick: no display: DISPLAY is not set; no Wayland socket at $work/run/wayland-0 (SDL found only its \"offscreen\" driver, which shows nothing); start the game from a desktop session"
silent=250
while [[ -e /tmp/.X11-unix/X$silent || -e /tmp/.X$silent-lock ]]; do silent=$((silent + 1)); done
expect_refusal "a display that does not answer" \
  "blazewick: no display: the X display :$silent (DISPLAY) does not answer; no Wayland socket at $work/run/wayland-0 (SDL found only its \"offscreen\" driver, which shows nothing); start the game from a desktop session" \
  DISPLAY=":$silent"
expect_refusal "a forced video driver that does not start" \
  "blazewick: the video driver \"nosuch\" named by SDL_VIDEODRIVER did not start: nosuch not available" \
  SDL_VIDEODRIVER=nosuch

# Damaged data and no sound device, on a display.
start_xvfb "$work" 1600x1200x24
for archive in Graphics.data Sound.data; do truncate -s $(( $(stat -c %s "$work/$archive") / 2 )) "$work/$archive"; done
(cd "$work" && SDL_AUDIODRIVER=nosuch exec "$game") >"$work/game.log" 2>&1 &
game_pid=$!
# The box, drawn in the game's window: the pixels of its edge's colour.
box_edge=dc503c
window=
for _ in $(seq 40); do
  window=$(xdotool search --name '^Blazewick!$' 2>/dev/null | head -n1 || true)
  [[ -n $window ]] && break
  sleep 0.25
done
box_pixels() {
  xwd -silent -id "$window" -out "$work/box.xwd" 2>/dev/null && "$checker" --count "$box_edge" "$work/box.xwd" || echo 0
}
box=0
for _ in $(seq 40); do
  [[ -n $window ]] && box=$(box_pixels)
  (( box > 0 )) && break
  sleep 0.25
done
if (( box > 0 )); then pass "a box in the window tells of the missing pictures ($box pixels of its edge)"; else fail "no box in the window"; fi

count() { grep -c -- "$1" "$work/game.log" || true; }
[[ $(count '^blazewick: no sound: SDL.s audio did not start (.*nosuch.*); the game plays on silently$') == 1 ]] \
  && pass "one line on the missing sound device" || fail "not one line on the missing sound device"
for archive in Graphics.data Sound.data; do
  lines=$(count "^blazewick: the archive $work/$archive is damaged: .*truncated")
  [[ $lines == 1 ]] && pass "$archive described once" || fail "$archive described $lines times"
done
short_graphics=$(count '^blazewick: cannot load "Graphics/[A-Za-z0-9_]*\.png": its archive Graphics\.data is damaged and there is no loose file$')
short_sounds=$(count '^blazewick: cannot load "Sound/[A-Za-z0-9_]*\.mp3": its archive Sound\.data is damaged and there is no loose file$')
all=$(wc -l <"$work/game.log")
if (( short_graphics > 0 && short_sounds > 0 && all == 3 + short_graphics + short_sounds )); then
  pass "then one short line per file: $short_graphics pictures and $short_sounds sounds, $all lines in all"
else
  fail "$short_graphics short picture lines and $short_sounds short sound lines of $all:"; cat "$work/game.log"
fi

# Put away, the box lets the game play on; it quits cleanly when asked.
if (( box > 0 )); then
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 20); do
    box=$(box_pixels)
    (( box == 0 )) && break
    sleep 0.25
  done
  if (( box > 0 )); then fail "the box did not go on Return"; else pass "the box goes on Return"; fi
fi
sleep 1
if kill -0 "$game_pid" 2>/dev/null; then pass "the game plays on"; else fail "the game ended"; fi
kill -TERM "$game_pid" 2>/dev/null || true
wait_for_exit "$game_pid"
if [[ $exit_code == 0 ]]; then pass "it quits cleanly"; game_pid=
elif [[ -z $exit_code ]]; then fail "it did not quit"
else fail "it exited with $exit_code"; game_pid=; fi
exit $status
