#!/usr/bin/env bash
# The size of a kept run per minute of play: the bot plays runs of the game headless (its keys
# change far more often than a player's) and each run's replay is kept with --record; prints
# each run's frames, bytes and bytes per minute (3,600 frames), and the key script replays'
# runs the same way.
#   bench/replay_size.sh BUILD_DIR
# BUILD_DIR holds tools/sim/blazewick-sim, Graphics.data and Sound.data.
set -euo pipefail
build=$(cd "$1" && pwd)
replays=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/replays" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/Graphics.data" "$build/Sound.data" "$work/"
sim="$build/tools/sim/blazewick-sim"

report() {
  local what=$1 file=$2 frames bytes
  frames=$(sed -n 's/^recorded: .*frames \([0-9]*\)$/\1/p' "$work/out")
  bytes=$(stat -c %s "$file")
  printf '%-28s %7d frames %7d bytes %6d bytes a minute\n' "$what" "$frames" "$bytes" $(( bytes * 3600 / frames ))
}

for seed in 2 4 9; do
  "$sim" --seed "$seed" --bot "$seed" --frames 40000 --no-render --workdir "$work" \
    --record "$work/bot$seed.replay" >"$work/out"
  report "bot, seed $seed" "$work/bot$seed.replay"
done
for name in title_result_title dash_straight weapons_switch bomb_items; do
  read -r -a args <"$replays/$name.args"
  (cd "$replays" && "$sim" "${args[@]}" --no-render --workdir "$work" --record "$work/$name.replay") >"$work/out"
  report "$name" "$work/$name.replay"
done
