#!/usr/bin/env bash
# Seeking and taking over a kept run, through the simulator's own options. The bot keeps a run
# of eleven levels (the level 9 boss fought and beaten); then:
#   - seeks backward, forward, to both ends, past the end, to frame 0 and one frame back and
#     forward, each line of the dump compared byte for byte with a fresh --stop-at play to the
#     same frame (every record of play, the shell's records with all their keys, the generator);
#   - a take-over at the boss with a short key script: the practice run checks ok with the score
#     the game had at its end, plays back to the same end, and the best score on disk is left
#     as it was, though the practice run beat it.
#   practice.sh SIM ASSET_DIR
set -euo pipefail
sim=$1 assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$assets/Graphics.data" "$assets/Sound.data" "$work/"
fail() { echo "practice: $*" >&2; exit 1; }

"$sim" --seed 2 --bot 2 --frames 34500 --no-render --workdir "$work" --record "$work/run.replay" >"$work/recorded"
length=$(sed -n 's/^recorded: .*frames \([0-9]*\)$/\1/p' "$work/recorded")
[[ -n "$length" ]] || fail "the bot kept no run: $(cat "$work/recorded")"
grep -q "best level 11, bosses beaten 1" "$work/recorded" || fail "the bot's run no longer reaches the boss: $(cat "$work/recorded")"

# Each seek and the frame it lands on: back, further back, forward, the start, the end, the
# clamped ends, and single steps about one frame.
seeks=(20000 5000 30000 1 "$length" 0 99999999 12345 12344 12345 12346 17)
lands=(20000 5000 30000 1 "$length" 1 "$length" 12345 12344 12345 12346 17)
list=$(IFS=,; echo "${seeks[*]}")
"$sim" --replay "$work/run.replay" --no-render --workdir "$work" --seek "$list" --dump "$work/seek.jsonl" \
  || fail "--seek $list failed"
[[ $(wc -l < "$work/seek.jsonl") -eq ${#seeks[@]} ]] || fail "--seek wrote $(wc -l < "$work/seek.jsonl") lines for ${#seeks[@]} seeks"
for i in "${!seeks[@]}"; do
  frame=${lands[$i]}
  [[ -f "$work/stop-$frame.jsonl" ]] || "$sim" --replay "$work/run.replay" --no-render --workdir "$work" \
    --stop-at "$frame" --dump "$work/stop-$frame.jsonl" 2>/dev/null || fail "--stop-at $frame failed"
  sed -n "$((i + 1))p" "$work/seek.jsonl" > "$work/line"
  grep -q "^{\"frame\":$frame," "$work/line" || fail "seek ${seeks[$i]} landed elsewhere: $(head -c 80 "$work/line")"
  cmp -s "$work/line" "$work/stop-$frame.jsonl" || fail "seek ${seeks[$i]} (frame $frame) differs from playing to it"
done
# The dumps are not all alike: the state moves between them.
cmp -s "$work/stop-12344.jsonl" "$work/stop-12345.jsonl" && fail "frames 12344 and 12345 dump the same"

# A take-over in the boss fight: the boss is in the field at the take-over frame.
boss_at=15001
grep -q '"boss_state":{[^}]*"active":true' "$work/stop-$boss_at.jsonl" 2>/dev/null \
  || "$sim" --replay "$work/run.replay" --no-render --workdir "$work" --stop-at $boss_at --dump "$work/stop-$boss_at.jsonl"
grep -q '"boss_state":{[^}]*"active":true' "$work/stop-$boss_at.jsonl" || fail "no boss at frame $boss_at"
printf '1 900 Z\n1 200 Left\n300 500 Right\n600 700 C\n' > "$work/keys.txt"
echo 1 > "$work/Hiscore.sav"  # far below what the practice run scores
"$sim" --replay "$work/run.replay" --no-render --workdir "$work" --take-over $boss_at --keys "$work/keys.txt" \
  --record "$work/practice.replay" > "$work/took" || fail "--take-over $boss_at failed"
recorded=$(sed -n 's/^recorded: //p' "$work/took")
[[ "$recorded" == *", frames 15901, practice from frame $boss_at" ]] || fail "the take-over recorded '$recorded'"
[[ "$(cat "$work/Hiscore.sav")" == 1 ]] || fail "the practice run changed the best score to $(cat "$work/Hiscore.sav")"
# Its header: format version 2, taken over after frame 15001 at level 9, the origin's score.
header=$(od -An -t u2 -j 8 -N 2 "$work/practice.replay"; od -An -t u4 -j 78 -N 8 "$work/practice.replay"; od -An -t u4 -j 94 -N 4 "$work/practice.replay")
origin_score=$(sed -n 's/^recorded: score \([0-9]*\),.*/\1/p' "$work/recorded")
[[ "$(echo $header)" == "2 $boss_at 9 $origin_score" ]] || fail "the practice run's header holds '$(echo $header)'"
checked=$("$sim" --replay "$work/practice.replay" --no-render --workdir "$work")
[[ "$checked" == "ok: $recorded" ]] || fail "recorded '$recorded', the practice run checked '$checked'"
# The score the game had at the practice run's last frame is the one it was kept with.
"$sim" --replay "$work/practice.replay" --no-render --workdir "$work" --stop-at 15901 --dump "$work/end.jsonl"
score=$(grep -o '"game_progress":{"score":[0-9]*' "$work/end.jsonl" | grep -o '[0-9]*$')
[[ "$recorded" == "score $score, "* ]] || fail "the game ended the practice run with score $score, kept '$recorded'"
(( score > 1 )) || fail "the practice run scored $score"
# Up to the take-over it is the kept run itself.
"$sim" --replay "$work/practice.replay" --no-render --workdir "$work" --stop-at $boss_at --dump "$work/practice-at.jsonl"
# (but for the watch's place in the file's key runs, which the take-over cut and joined)
strip() { sed 's/"watch":{[^}]*},//' "$1"; }
[[ "$(strip "$work/practice-at.jsonl")" == "$(strip "$work/stop-$boss_at.jsonl")" ]] \
  || fail "the practice run differs from its origin before the take-over"
[[ "$(cat "$work/Hiscore.sav")" == 1 ]] || fail "watching the practice run changed the best score"
echo "practice: ${#seeks[@]} seeks matched, practice run '$recorded'"
