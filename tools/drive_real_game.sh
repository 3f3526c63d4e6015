# Sourced by the scripts that drive the real game in an X server of its own (the window and
# install tests, the benchmarks).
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
