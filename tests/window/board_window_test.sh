#!/usr/bin/env bash
# The real game on a real score board, both on loopback, in an X window (Xvfb):
# - the player's name is typed on the Options' Board page (the window system's text), and the
#   settings file keeps it;
# - a short run is played and kept, and a daily run (Daily run on the title: the day's seed);
#   started again, the game sends both from its queue, the board lists the first verified with
#   the score the game kept and the daily run on the day's board with its own, and the replays
#   list marks them verified (in green); the Board's best tab lists the first, and choosing it
#   downloads it into board-runs/;
# - on a second board, where the name belongs to another player already, a whole run is played
#   to its end (some three minutes): the result screen says the board's refusal, in red.
# Fails when Xvfb, xdotool, xwd or curl is missing: the install list brings them.
#   board_window_test.sh GAME SIM BOARD ASSET_DIR XWD_CHECK
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/drive_real_game.sh"
game=$1 sim=$2 board=$3 assets=$4 xwd_check=$5
need_tools Xvfb xdotool xwd curl
scratch_folder "$assets"
board_pids=()
# BOARD_WINDOW_SHOTS=DIR keeps the window dumps and logs there, to be looked at.
keep_shots() {
  [[ -n ${BOARD_WINDOW_SHOTS:-} ]] || return 0
  mkdir -p "$BOARD_WINDOW_SHOTS"
  cp "$work"/*.xwd "$work"/*.log "$BOARD_WINDOW_SHOTS/" 2>/dev/null || true
}
trap 'keep_shots; for p in "${board_pids[@]}"; do kill "$p" 2>/dev/null || true; done; stop_display; rm -rf "$work"' EXIT
start_xvfb "$work" 1600x1200x24
mkdir -p "$work/home" "$work/config"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
settings="$work/config/blazewick/settings.ini"
# The colours of a verified and a refused run's state (platform/sdl/overlay_draw.cpp).
verified_colour=90F0A0 refused_colour=FF8080

fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok  : $*"; }
tap() { for key in "$@"; do xdotool keydown "$key" sleep 0.08 keyup "$key" sleep 0.12; done; }
shot() { xwd -silent -id "$window" -out "$work/$1.xwd"; }
count() { "$xwd_check" --count "$1" "$work/$2.xwd"; }

# start_board NAME: a board of its own data folder on a free loopback port; `url` is its address.
start_board() {
  local name=$1 port
  mkdir -p "$work/$name"
  for _ in $(seq 20); do
    port=$((20000 + RANDOM % 40000))
    "$board" --data "$work/$name" --listen "127.0.0.1:$port" --verifiers 1 >"$work/$name.log" 2>&1 &
    local pid=$!
    for _ in $(seq 50); do
      grep -q "serving" "$work/$name.log" 2>/dev/null && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if grep -q "serving" "$work/$name.log"; then
      board_pids+=("$pid")
      url="http://127.0.0.1:$port"
      return 0
    fi
    kill "$pid" 2>/dev/null || true
  done
  cat "$work/$name.log"
  fail "the board $name did not start"
}

start_game() { start_game_in "$work" "$game" "$@"; }
quit_and_wait() {
  xdotool key Escape
  wait_for_exit "$game_pid"
  [[ $exit_code == 0 ]] || { cat "$1"; fail "the game did not quit cleanly on Escape ($exit_code)"; }
  game_pid=
}

start_board accepting
accepting=$url

# 1. The name, typed on the Board page; a short run kept (Escape ends it and quits).
start_game "$work/name.log" --board "$accepting"
[[ -n $window ]] || { cat "$work/name.log"; fail "no window"; }
sleep 1.5
tap Return                                  # the first start's card
# The title's menu: Start, Daily run, Replays, Options; Options' Board is two up from Music.
tap Return Down Down Down Return Up Up Return
tap Down Return
xdotool type --delay 80 "Tes ter"
tap BackSpace BackSpace BackSpace BackSpace  # "Tes"
xdotool type --delay 80 "ter_1"
sleep 0.3
shot board_page
tap Return
sleep 0.3
grep -Eq '^name = Tester_1[[:space:]]*$' "$settings" || fail "the settings file does not keep the typed name: $(grep '^name' "$settings" || echo none)"
ok "the name typed on the Board page is kept: name = Tester_1"
tap BackSpace BackSpace BackSpace            # Board, Options, the menu
xdotool keydown space sleep 0.1 keyup space
sleep 3.5
xdotool keydown z
for _ in 1 2 3 4; do
  xdotool keydown Left; sleep 0.6; xdotool keyup Left
  xdotool keydown Right; sleep 0.6; xdotool keyup Right
done
xdotool keyup z
quit_and_wait "$work/name.log"
shopt -s nullglob
kept=("$work"/replays/run-*.replay)
[[ ${#kept[@]} -eq 1 ]] || fail "${#kept[@]} files in replays/, not 1"
kept_name=$(basename "${kept[0]}")
score_of() { echo $((10#$(sed -E 's/^run-[0-9]+-[0-9]+-[0-9]+-([0-9]+)\.replay$/\1/' <<<"$1"))); }
kept_score=$(score_of "$kept_name")
ok "the run is kept as $kept_name, score $kept_score"

# A daily run: the title's menu, Daily run (the day's seed asked for), Play; kept as Escape ends it.
start_game "$work/daily.log" --board "$accepting"
[[ -n $window ]] || { cat "$work/daily.log"; fail "no window"; }
sleep 1
tap Return Down Return
sleep 1.5
shot daily_page
tap Down Down Return
sleep 3.5
xdotool keydown z
for _ in 1 2 3; do
  xdotool keydown Right; sleep 0.6; xdotool keyup Right
  xdotool keydown Left; sleep 0.6; xdotool keyup Left
done
xdotool keyup z
quit_and_wait "$work/daily.log"
kept=("$work"/replays/run-*.replay)
[[ ${#kept[@]} -eq 2 ]] || fail "${#kept[@]} files in replays/ after the daily run, not 2"
daily_name=$(basename "${kept[1]}")
daily_score=$(score_of "$daily_name")
day=$(curl -sf "$accepting/api/v1/daily" | sed -E 's/.*"date":"([0-9-]+)".*/\1/')
[[ $day =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || fail "the board gives no day: $day"
ok "the daily run of $day is kept as $daily_name, score $daily_score"

# 2. Started again, the game sends it; the board verifies it with that score.
start_game "$work/send.log" --board "$accepting"
[[ -n $window ]] || { cat "$work/send.log"; fail "no window"; }
sleep 1
tap r
listed=
for _ in $(seq 120); do
  listed=$(curl -sf "$accepting/api/v1/boards/open" || true)
  grep -q '"name":"Tester_1"' <<<"$listed" && break
  sleep 0.5
done
grep -q '"name":"Tester_1"' <<<"$listed" || { cat "$work/send.log"; fail "the board lists no run of Tester_1: $listed"; }
grep -q "\"score\":$kept_score[,}]" <<<"$listed" || fail "the board lists another score than $kept_score: $listed"
ok "the board lists Tester_1's run verified with score $kept_score"
# The daily run goes on the day's board: its replay starts from the day's seed, the background
# at rest, as the board checks.
for _ in $(seq 60); do
  daily=$(curl -sf "$accepting/api/v1/boards/daily/$day" || true)
  grep -q '"name":"Tester_1"' <<<"$daily" && break
  sleep 0.5
done
grep -q "\"score\":$daily_score[,}]" <<<"$daily" || { cat "$work/send.log"; fail "the day's board does not list the daily run's score $daily_score: $daily"; }
ok "the day's board lists the daily run with score $daily_score"
sleep 1
shot replays_list
verified=$(count "$verified_colour" replays_list)
[[ $verified -gt 20 ]] || fail "the replays list shows no verified state ($verified pixels of #$verified_colour)"
ok "the replays list marks the run verified ($verified pixels of #$verified_colour)"
tap Tab
sleep 1.5
shot board_tab
tap Return
for _ in $(seq 40); do
  compgen -G "$work/board-runs/*.replay" >/dev/null && break
  sleep 0.25
done
compgen -G "$work/board-runs/*.replay" >/dev/null || { cat "$work/send.log"; fail "choosing the board's run downloaded nothing"; }
sleep 1.5
shot board_watch
kill -0 "$game_pid" 2>/dev/null || { cat "$work/send.log"; fail "the game ended watching the board's run"; }
ok "the board's run is downloaded to $(cd "$work" && ls board-runs/*.replay) and watched"
tap BackSpace
sleep 0.5
quit_and_wait "$work/send.log"

# 3. A board where the name is another player's: the whole run's result screen says so.
start_board refusing
refusing=$url
mkdir "$work/other"
cp "$work/Graphics.data" "$work/Sound.data" "$work/other/"
printf '40 40 Space\n200 1100 Z\n' >"$work/other/keys.txt"
taken=$("$sim" --seed 4 --frames 1200 --no-render --keys "$work/other/keys.txt" --record "$work/other/run.replay" \
  --board "$refusing" --name Tester_1 --workdir "$work/other" 2>&1 | tail -n1)
[[ $taken == "board: run "*" verified"* ]] || fail "another player could not take the name: $taken"
ok "another player takes the name on the second board ($taken)"
start_game "$work/refused.log" --board "$refusing"
[[ -n $window ]] || { cat "$work/refused.log"; fail "no window"; }
sleep 1
xdotool keydown space sleep 0.1 keyup space
# Left alone the ship is lost in some 170 s; the result screen then waits for Space.
refused=0
for _ in $(seq 110); do
  sleep 2
  shot result
  refused=$(count "$refused_colour" result)
  [[ $refused -gt 20 ]] && break
done
[[ $refused -gt 20 ]] || { cat "$work/refused.log"; fail "the result screen shows no refusal ($refused pixels of #$refused_colour)"; }
ok "the result screen shows the board's refusal ($refused pixels of #$refused_colour)"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended on the refusal"
quit_and_wait "$work/refused.log"
