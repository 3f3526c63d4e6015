#!/usr/bin/env bash
# Verification speed beside the simulator without drawing, measured side by side in one run: the
# bot plays three long runs of the game, each kept with --record; then each run is played again,
# in turn, by the headless simulator (--replay on the headless kit), by the SDL simulator with
# --no-render (BLAZEWICK_SIM_KIT=sdl), and by the board's verifier child (blazewick-verify, in
# its seccomp filter), REPEATS times each, interleaved. Prints, for each and in all, the
# processor time (user + system, the best of the repeats) and the multiple of real time per
# core: the run's frames at 60 a second over that time.
#   bench/verify_speed.sh BUILD_DIR [REPEATS]
# BUILD_DIR holds blazewick-verify, tools/sim/blazewick-sim{,-headless}, Graphics.data and
# Sound.data.
set -euo pipefail
build=$(cd "$1" && pwd)
repeats=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/Graphics.data" "$build/Sound.data" "$work/"
sim="$build/tools/sim/blazewick-sim"
headless="$build/tools/sim/blazewick-sim-headless"
verify="$build/blazewick-verify"

# The processor seconds of one command (user + system), its output dropped.
cpu() {
  local TIMEFORMAT='%3U %3S' t
  t=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
  awk -v t="$t" 'BEGIN { split(t, p, " "); printf "%.3f", p[1] + p[2] }'
}
best() { printf '%s\n' "$@" | sort -g | head -n 1; }

kinds=(headless sdl verify)
declare -A total=([headless]=0 [sdl]=0 [verify]=0)
all_frames=0
printf '%-14s %7s  %-26s %-26s %-26s\n' run frames "simulator, headless kit" "simulator, SDL kit" "verifier child"
for seed in 2 3 5; do
  run="$work/bot$seed.replay"
  "$headless" --seed "$seed" --bot "$seed" --frames 40000 --no-render --workdir "$work" --record "$run" >"$work/out"
  frames=$(sed -n 's/^recorded: .*frames \([0-9]*\)$/\1/p' "$work/out")
  declare -A times=([headless]="" [sdl]="" [verify]="")
  for ((i = 0; i < repeats; i++)); do
    times[headless]+=" $(cpu "$headless" --replay "$run" --workdir "$work")"
    times[sdl]+=" $(BLAZEWICK_SIM_KIT=sdl cpu "$sim" --replay "$run" --no-render --workdir "$work")"
    times[verify]+=" $(cd "$work" && cpu "$verify" <"$run")"
  done
  line=$(printf '%-14s %7d ' "bot, seed $seed" "$frames")
  for kind in "${kinds[@]}"; do
    # shellcheck disable=SC2086
    t=$(best ${times[$kind]})
    total[$kind]=$(awk -v a="${total[$kind]}" -v b="$t" 'BEGIN { printf "%.3f", a + b }')
    line+=$(awk -v f="$frames" -v t="$t" 'BEGIN { printf " %6.3f s %8.0fx real time  ", t, f / 60 / t }')
  done
  echo "$line"
  all_frames=$((all_frames + frames))
done
line=$(printf '%-14s %7d ' "all" "$all_frames")
for kind in "${kinds[@]}"; do
  line+=$(awk -v f="$all_frames" -v t="${total[$kind]}" 'BEGIN { printf " %6.3f s %8.0fx real time  ", t, f / 60 / t }')
done
echo "$line"
awk -v v="${total[verify]}" -v h="${total[headless]}" -v s="${total[sdl]}" 'BEGIN {
  printf "verifier: %.0f%% of the headless simulator'"'"'s time, %.0f%% of the SDL one'"'"'s\n", 100 * v / h, 100 * v / s }'
