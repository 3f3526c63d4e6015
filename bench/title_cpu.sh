#!/usr/bin/env bash
# The real game in a real X window (Xvfb, no GPU: SDL's software renderer), each figure beside
# the floor measured in the same run, at 1x (a 1024 x 768 screen: 640 x 480), 2x (1920 x 1080:
# 1280 x 960, the default size there) and 4x (3840 x 2160: 2560 x 1920). For each size:
#   floor    the share of one core bench/present_floor.cpp takes to present the same window
#            the same way, and nothing else;
#   title    the game on its title screen (a settings file written first, so no first-start
#            card), its share and that share over the floor's;
#   boss     the game watching a kept run of the simulator's bot at the level 9 boss (the run
#            watched at 4x up to the boss, then at 1x), its share and its ratio to the floor;
#   RSS      the title's peak resident memory;
#   start    from the game's exec to its first presented frame (a preloaded shim times
#            SDL_RenderPresent), the median of the rounds' starts;
#   bomb     a bomb frame's p99 over a steady frame's median at the level 9 boss, unpaced in the
#            simulator at the same window size (bench/bomb_frames.cpp), in wall time and, in
#            brackets, in the thread's processor time.
# Each share is taken over SECONDS (default 20) after two seconds of start-up; ROUNDS (default
# 1) repeats each measure and keeps the median.
#   bench/title_cpu.sh BUILD_DIR [SECONDS]
# BUILD_DIR holds the built game, simulator and bench programs with Graphics.data and
# Sound.data (build/default after scripts/play.sh). SIZES="1 2 4" picks the sizes. Set
# SDL_RENDER_DRIVER=opengl to measure Mesa's OpenGL on the processor instead (the floor keeps
# the software renderer).
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/cpu_share.sh"
source "$here/../tools/drive_real_game.sh"
build=$(cd "$1" && pwd) seconds=${2:-20}
rounds=${ROUNDS:-1} sizes=${SIZES:-1 2 4}
floor_program=$build/bench/blazewick_present_floor
shim=$build/bench/libblazewick_first_frame_shim.so
bomb_program=$build/bench/blazewick_bomb_frames
for needed in "$build/blazewick" "$build/tools/sim/blazewick-sim" "$floor_program" "$shim" "$bomb_program"; do
  [[ -x $needed || -f $needed ]] || { echo "title_cpu.sh: $needed is not built" >&2; exit 1; }
done
command -v xdotool >/dev/null || { echo "title_cpu.sh: xdotool is not installed" >&2; exit 1; }
work=$(mktemp -d)
xvfb_pid= pid=
stop() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  [[ -n $pid ]] && wait "$pid" 2>/dev/null || true
  pid=
}
cleanup() {
  stop
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/Graphics.data" "$build/Sound.data" "$work/"

# The run watched at the boss: the bot's first run on seed 2 meets it at about game frame 6,250.
mkdir "$work/record"
cp "$build/Graphics.data" "$build/Sound.data" "$work/record/"
"$build/tools/sim/blazewick-sim" --seed 2 --bot 2 --frames 9200 --no-render --workdir "$work/record" \
  --record "$work/boss.replay" >"$work/record.log" 2>&1 || { cat "$work/record.log" >&2; exit 1; }

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# A fresh settings folder with a settings file in it: the player has been here before, and has
# the picture shown at a whole multiple (on the 1024 x 768 screen, auto would fit it to 920 x 690).
fresh_settings() {
  rm -rf "$work/config"
  mkdir -p "$work/config/blazewick"
  printf '[display]\nfullscreen = false\nscale = whole\n' >"$work/config/blazewick/settings.ini"
}

# start PROGRAM ARGS...: in the scratch folder, timed to its first frame; pid is its process.
start() {
  rm -f "$work/first_frame"
  (cd "$work" && XDG_CONFIG_HOME="$work/config" HOME="$work" SDL_AUDIODRIVER=dummy \
     BENCH_FIRST_FRAME_FILE="$work/first_frame" BENCH_START_NS=$(date +%s%N) LD_PRELOAD="$shim" \
     exec "$@") >"$work/program.log" 2>&1 &
  pid=$!
}

game_window() {
  local seen=
  for _ in $(seq 40); do
    seen=$(xdotool search --onlyvisible --name '^Blazewick!$' 2>/dev/null | head -n1 || true)
    [[ -n $seen ]] && { echo "$seen"; return; }
    sleep 0.25
  done
}

printf '| size | floor %% | title %% | title / floor | boss %% | boss / floor | title RSS MB | start ms | bomb p99 / steady |\n'
printf '|---|---|---|---|---|---|---|---|---|\n'
for n in $sizes; do
  case $n in
    1) screen=1024x768x24 w=640 h=480 ;;
    2) screen=1920x1080x24 w=1280 h=960 ;;
    4) screen=3840x2160x24 w=2560 h=1920 ;;
    *) echo "title_cpu.sh: size $n is not one of 1, 2, 4" >&2; exit 1 ;;
  esac
  rm -f "$work/display"
  start_xvfb "$work" "$screen"
  floors= titles= bosses= peaks= starts=
  for _ in $(seq "$rounds"); do
    start "$floor_program" "$w" "$h"
    sleep 2
    sample_share "$pid" "$seconds"; floors+=" $share"
    stop

    fresh_settings
    start "$build/blazewick"
    sleep 2
    kill -0 "$pid" 2>/dev/null || { echo "the game stopped:" >&2; cat "$work/program.log" >&2; exit 1; }
    window=$(game_window)
    size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
    [[ $size == "${w}x$h" ]] || echo "title_cpu.sh: the game's window is $size, not ${w}x$h" >&2
    sample_share "$pid" "$seconds"; titles+=" $share" peaks+=" $peak_mb"
    starts+=" $(cat "$work/first_frame" 2>/dev/null || echo 0)"
    stop

    fresh_settings
    start "$build/blazewick" --replay "$work/boss.replay"
    window=$(game_window)
    xdotool windowfocus "$window" 2>/dev/null || true
    sleep 0.5
    xdotool key Right sleep 0.2 key Right     # 4x: 6,300 frames in about 27 s
    sleep 26.5
    xdotool key Left sleep 0.2 key Left       # back to 1x at the boss
    sleep 2
    kill -0 "$pid" 2>/dev/null || { echo "watching stopped early:" >&2; cat "$work/program.log" >&2; exit 1; }
    sample_share "$pid" "$seconds"; bosses+=" $share"
    stop
  done
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  bomb_out=$("$bomb_program" "$build" "$w" "$h" 12000)
  bomb="$(echo "$bomb_out" | sed -n 's/.*bomb p99 \/ steady median //p') ($(echo "$bomb_out" | sed -n 's/.*steady cpu median //p'))"
  floor=$(echo "$floors" | median) title=$(echo "$titles" | median) boss=$(echo "$bosses" | median)
  printf '| %dx (%d x %d) | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$n" "$w" "$h" "$floor" "$title" \
    "$(ratio "$title" "$floor")" "$boss" "$(ratio "$boss" "$floor")" "$(echo "$peaks" | median)" \
    "$(echo "$starts" | median)" "$bomb"
done
