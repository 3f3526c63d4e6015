#!/usr/bin/env bash
# The real game ends within a second, with status 0 and no process of its own left behind, on
# each of SIGTERM, SIGINT and a window manager's close (WM_DELETE_WINDOW, as openbox sends it),
# in each state a player can leave it in: the title, a run, the pause menu, the pause while
# another window has the focus, and the box that tells of missing game data. Each state is
# checked before the signal: a run keeps its best score when it ends; the frozen states sleep.
# Under Xvfb and openbox; xmessage takes the focus away.
# Fails when Xvfb, openbox, xdotool, xmessage or xwd is missing: the install list brings them.
#   quit_signals_test.sh GAME ASSET_DIR XWD_CHECK CLOSE_WINDOW
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/drive_real_game.sh"
game=$(realpath "$1") assets=$(realpath "$2") checker=$(realpath "$3") close_window=$(realpath "$4")
need_tools Xvfb openbox xdotool xmessage xwd setsid
work=$(mktemp -d)
xvfb_pid= wm_pid= game_pid= other_pid=
cleanup() {
  # The game runs in a session of its own: whatever is left of it goes with it.
  [[ -n $game_pid ]] && kill -KILL -- "-$game_pid" 2>/dev/null || true
  [[ -n $other_pid ]] && kill "$other_pid" 2>/dev/null || true
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data" "$work/bare/bin" "$work/home" "$work/config/blazewick"
cp "$assets/Graphics.data" "$assets/Sound.data" "$work/data/"
# The program alone, with no game data beside it, in the working folder or installed.
cp "$game" "$work/bare/bin/blazewick"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/xdg"
printf '# mine\n' >"$work/config/blazewick/settings.ini"  # no controls card
status=0
pass() { echo "ok  : $1"; }
fail() { echo "FAIL: $1"; status=1; }

start_xvfb "$work" 1920x1080x24
start_openbox "$work"

# Starts the game from FOLDER in a session of its own (setsid execs in place: the game's
# process id is its session's), and sets `window` once it is mapped and steady.
start_game() {
  (cd "$1" && SDL_AUDIODRIVER=dummy exec setsid "$2") >"$work/game.log" 2>&1 &
  game_pid=$!
  find_game_window
  [[ -n $window ]] && xdotool windowactivate --sync "$window" 2>/dev/null || true
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
# Whether the game is asleep: at most 5 % of a core over a second.
sleeps() {
  local before used
  before=$(cpu_ticks)
  sleep 1
  used=$(( $(cpu_ticks) - before ))
  (( used * 20 <= $(getconf CLK_TCK) ))
}
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
start_run() {
  sleep 1.5  # the title's cover clears
  xdotool keydown --delay 0 space sleep 0.005 keyup --delay 0 space
  sleep 3.5  # the white cover, then the run
}

# Brings the game to STATE; false, said, when it is not there.
reach() {
  case $1 in
    title) start_game "$work/data" "$game"; sleep 1 ;;
    run) start_game "$work/data" "$game"; start_run ;;
    pause\ menu)
      start_game "$work/data" "$game"; start_run; press p; sleep 0.3
      sleeps || { fail "pause menu: the game does not sleep under it"; return 1; } ;;
    focus\ lost)
      start_game "$work/data" "$game"; start_run
      xmessage -geometry +0+0 "another window" >/dev/null 2>&1 &
      other_pid=$!
      local other=
      for _ in $(seq 20); do
        other=$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n1 || true)
        [[ -n $other ]] && break
        sleep 0.25
      done
      [[ -n $other ]] && xdotool windowactivate --sync "$other" 2>/dev/null || true
      sleep 0.3
      sleeps || { fail "focus lost: the game does not pause"; return 1; } ;;
    no\ data)
      start_game "$work/bare" "$work/bare/bin/blazewick"; sleep 1
      xwd -silent -id "$window" -out "$work/box.xwd"
      local edge
      edge=$("$checker" --count dc503c "$work/box.xwd")
      (( edge > 0 )) || { fail "no data: no box in the window"; return 1; }
      sleeps || { fail "no data: the game does not wait on the box"; return 1; } ;;
  esac
  [[ -n $window ]] || { fail "$1: no window captioned \"Blazewick!\""; cat "$work/game.log"; return 1; }
}

# Ends the game in STATE with HOW (TERM, INT or close) and checks how it ended.
check() {
  local state=$1 how=$2
  rm -f "$work/data/Hiscore.sav"
  reach "$state" || { kill -KILL -- "-$game_pid" 2>/dev/null || true; game_pid=; return; }
  local started ended code=
  started=$(date +%s%N)
  if [[ $how == close ]]; then "$close_window" "$window"; else kill "-$how" "$game_pid"; fi
  for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.01; done
  ended=$(date +%s%N)
  local ms=$(( (ended - started) / 1000000 ))
  if kill -0 "$game_pid" 2>/dev/null; then
    fail "$state, $how: still running after $ms ms"
    kill -KILL -- "-$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  else
    wait "$game_pid" && code=0 || code=$?
    if (( ms <= 1000 )) && [[ $code == 0 ]]; then pass "$state, $how: ended in $ms ms with status 0"
    else fail "$state, $how: ended in $ms ms with status $code"; tail -n 5 "$work/game.log"; fi
    local left
    left=$(ps -s "$game_pid" -o pid=,args= || true)
    [[ -z $left ]] || fail "$state, $how: left behind: $left"
    kill -KILL -- "-$game_pid" 2>/dev/null || true
  fi
  if [[ $state != title && $state != no\ data && ! -f $work/data/Hiscore.sav ]]; then
    fail "$state, $how: the run's best score was not kept"
  fi
  game_pid=
  [[ -n $other_pid ]] && { kill "$other_pid" 2>/dev/null || true; wait "$other_pid" 2>/dev/null || true; other_pid=; }
  return 0
}

for state in title run "pause menu" "focus lost" "no data"; do
  for how in TERM INT close; do check "$state" "$how"; done
done
exit $status
