#!/usr/bin/env bash
# The soak: the bot plays FRAMES frames in all, split over SEEDS game seeds (bot seed = game
# seed), each in a fresh folder with the asset archives, the simulator checking the game's
# invariants after every frame. The first broken invariant fails the test with its frame.
#   soak.sh SIM ASSET_DIR FRAMES SEEDS
set -euo pipefail
sim=$1 assets=$2 frames=$3 seeds=$4
per_seed=$(( frames / seeds ))
for seed in $(seq 1 "$seeds"); do
  work=$(mktemp -d)
  cp "$assets/Graphics.data" "$assets/Sound.data" "$work/"
  status=0
  "$sim" --seed "$seed" --bot "$seed" --soak --no-render --frames "$per_seed" --workdir "$work" || status=$?
  rm -rf "$work"
  if [[ $status -ne 0 ]]; then
    echo "soak failed with game seed $seed, bot seed $seed" >&2
    exit 1
  fi
done
