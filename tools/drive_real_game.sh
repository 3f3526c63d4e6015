# Sourced by the scripts that drive the real game in an X server of its own (the window and
# install tests, the benchmarks): the X server, the window manager, the game's window, and the
# game's end.
#
# start_xvfb FOLDER SCREEN starts Xvfb on a free display with one screen of SCREEN
# (WxHxDEPTH), its log in FOLDER, and exports DISPLAY; xvfb_pid is then the server's process,
# which the caller kills when done. Returns 1, the log printed, when the server does not come
# up within ten seconds.
start_xvfb() {
  local folder=$1 screen=$2
  # Xvfb picks a free display itself and writes its number to the given descriptor.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $folder/display ]] && break; sleep 0.1; done
  if [[ ! -s $folder/display ]]; then
    echo "Xvfb did not start" >&2
    cat "$folder/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$folder/display")"
}

# wait_for_exit PID waits up to ten seconds for the game to end and sets exit_code to its exit
# status, or to "" when it is still running.
wait_for_exit() {
  local pid=$1
  exit_code=
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && exit_code=0 || exit_code=$?
      return 0
    fi
    sleep 0.1
  done
}

# start_game_in FOLDER GAME LOG ARGS... starts GAME with ARGS in FOLDER, without sound, its
# output in LOG; game_pid is then its process, and window its window once that has held still
# for a quarter second, focused, or "" when none came within ten seconds.
start_game_in() {
  local folder=$1 game=$2 log=$3; shift 3
  (cd "$folder" && SDL_AUDIODRIVER=dummy exec "$game" "$@") >"$log" 2>&1 &
  game_pid=$!
  window=
  local seen=
  for _ in $(seq 40); do
    seen=$(xdotool search --onlyvisible --name '^Blazewick!$' 2>/dev/null | head -n1 || true)
    if [[ -n $seen && $seen == "$window" ]]; then
      xdotool windowfocus "$window" 2>/dev/null || true
      return
    fi
    window=$seen
    sleep 0.25
  done
  window=
}

# start_openbox FOLDER starts the openbox window manager on DISPLAY, its log in FOLDER, and
# sets wm_pid to it. Returns 1, the log printed, when it is not running a second later.
start_openbox() {
  local folder=$1
  openbox --sm-disable >"$folder/openbox.log" 2>&1 &
  wm_pid=$!
  sleep 1
  kill -0 "$wm_pid" 2>/dev/null || { echo "openbox did not start"; cat "$folder/openbox.log"; return 1; }
}

# find_game_window sets `window` to the game's window, found by its caption, or to "" when
# none shows within ten seconds. SDL may make and drop a first window while it picks a
# renderer, so a window counts only once it is mapped and is still the one found half a second
# later.
find_game_window() {
  window=
  local seen=
  for _ in $(seq 40); do
    seen=$(xdotool search --onlyvisible --name '^Blazewick!$' 2>/dev/null | head -n1 || true)
    if [[ -n $seen && $seen == "$window" ]]; then return 0; fi
    window=$seen
    sleep 0.25
  done
  window=
}

# stop_display ends the game (game_pid), the window manager (wm_pid) and the X server
# (xvfb_pid), those that are set, and clears them.
stop_display() {
  [[ -n ${game_pid:-} ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n ${wm_pid:-} ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
  game_pid= wm_pid= xvfb_pid=
}

# need_tools TOOL... fails the test, naming the first of the tools that is not installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
  done
}

# scratch_folder ASSET_DIR sets `work` to a new folder holding the game's two archives from
# ASSET_DIR, and, at exit, stops the display (stop_display) and removes the folder.
scratch_folder() {
  work=$(mktemp -d)
  game_pid= wm_pid= xvfb_pid=
  trap 'stop_display; rm -rf "$work"' EXIT
  cp "$1/Graphics.data" "$1/Sound.data" "$work/"
}
