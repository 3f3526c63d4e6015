#!/usr/bin/env bash
# Replays one recorded run and compares its digests, or records them anew.
#   run_replay.sh SIM ASSET_DIR NAME check      rendered, against NAME.digests
#   run_replay.sh SIM ASSET_DIR NAME no-render  the same without rasterising anything
#   run_replay.sh SIM ASSET_DIR NAME update     writes NAME.digests
#   run_replay.sh SIM ASSET_DIR NAME both-kits  the session without rasterising on the SDL kit
#                                               and on the headless kit, whose dumps of every
#                                               frame (sounds and music included) must be the same
#   run_replay.sh SIM ASSET_DIR NAME round-trip the session checked against NAME.digests while
#                                               its run is kept as a replay file, which must then
#                                               play back alone, headless, to the same end
# NAME.args holds the simulator's options (seed, frames, keys or bot); the run starts in a fresh
# folder holding only the asset archives, so no best score is carried in from elsewhere.
# NAME.expect, when present, holds lines the simulator must print (the bot's summary): what the
# replay is there to cover, so a replay recorded anew cannot quietly stop covering it.
set -euo pipefail
sim=$(realpath "$1") assets=$(realpath "$2") name=$3 mode=$4
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
[[ -f "$name.args" ]] || { echo "no replay named '$name'" >&2; exit 2; }
read -r -a args < "$name.args"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$assets/Graphics.data" "$assets/Sound.data" "$work/"
out="$work/printed"
case "$mode" in
  check)     "$sim" "${args[@]}" --workdir "$work" --expect-digests "$name.digests" >"$out" ;;
  no-render) "$sim" "${args[@]}" --workdir "$work" --expect-digests "$name.digests" --no-render >"$out" ;;
  update)    "$sim" "${args[@]}" --workdir "$work" --digests "$name.digests" --no-render >"$out"
             echo "$name: $(wc -l < "$name.digests") digests written" ;;
  both-kits)
    mkdir "$work/sdl" "$work/headless"
    cp "$assets/Graphics.data" "$assets/Sound.data" "$work/sdl/"
    cp "$assets/Graphics.data" "$assets/Sound.data" "$work/headless/"
    BLAZEWICK_SIM_KIT=sdl "$sim" "${args[@]}" --workdir "$work/sdl" --no-render --dump "$work/sdl.jsonl" >"$out"
    "$sim" "${args[@]}" --workdir "$work/headless" --no-render --dump "$work/headless.jsonl" >"$work/headless.out"
    cmp "$work/sdl.jsonl" "$work/headless.jsonl" || {
      echo "$name: the kits' dumps differ first at line $(cmp "$work/sdl.jsonl" "$work/headless.jsonl" | sed -n 's/.*line \([0-9]*\).*/\1/p')" >&2
      exit 1
    }
    cmp -s "$out" "$work/headless.out" || { echo "$name: the kits printed different lines" >&2; exit 1; } ;;
  round-trip)
    "$sim" "${args[@]}" --workdir "$work" --expect-digests "$name.digests" --no-render \
      --record "$work/run.replay" >"$out"
    recorded=$(sed -n 's/^recorded: //p' "$out")
    [[ -n "$recorded" ]] || { echo "$name: the session kept no run:" >&2; cat "$out" >&2; exit 1; }
    # Played back in a folder of its own, with no best score carried over from the session.
    alone="$work/alone"
    mkdir "$alone"
    cp "$assets/Graphics.data" "$assets/Sound.data" "$alone/"
    checked=$("$sim" --replay "$work/run.replay" --workdir "$alone")
    [[ "$checked" == "ok: $recorded" ]] || {
      echo "$name: recorded '$recorded', the replay checked '$checked'" >&2
      exit 1
    } ;;
  *) echo "unknown mode '$mode'" >&2; exit 2 ;;
esac
if [[ -f "$name.expect" ]]; then
  while IFS= read -r line; do
    [[ -z "$line" ]] && continue
    grep -qxF -- "$line" "$out" || {
      echo "$name: the run did not print the line '$line'; it printed:" >&2
      cat "$out" >&2
      exit 1
    }
  done < "$name.expect"
fi
