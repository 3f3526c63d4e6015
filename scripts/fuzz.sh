#!/usr/bin/env bash
# Builds the fuzzers with clang in build/fuzz and runs them for FUZZ_SECONDS (default 90) in
# all, shared between them: the archive reader, the replay reader, the settings reader with
# its in-place rewrite, the key names, the kept runs' names and keep rule, the reader of
# Hiscore.sav, the command line, the board's verifier (reader, refusals and play), and the
# board's upload path end to end (HTTP body, reader, verifier).
# Fails on any finding; crashing inputs are kept in build/fuzz/findings/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS="${FUZZ_SECONDS:-90}"
# Absolute, since the verifier's fuzzers play in folders of their own.
BUILD="$PWD/build/fuzz"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" --target archive_fuzzer archive_fuzz_corpus replay_fuzzer replay_fuzz_corpus \
  settings_fuzzer settings_fuzz_corpus \
  key_names_fuzzer key_name_fuzz_corpus replay_names_fuzzer replay_names_fuzz_corpus \
  hiscore_fuzzer hiscore_fuzz_corpus \
  command_line_fuzzer command_line_fuzz_corpus \
  verify_fuzzer verify_fuzz_corpus board_upload_fuzzer

# target, its seeds, its longest input (raised to its longest seed, so no seed is cut)
targets=(
  "archive_fuzzer $BUILD/fuzz/seeds 65536"
  "replay_fuzzer $BUILD/fuzz/replay_seeds 16384"
  "settings_fuzzer $BUILD/fuzz/settings_seeds 16384"
  "key_names_fuzzer $BUILD/fuzz/key_name_seeds 64"
  "replay_names_fuzzer $BUILD/fuzz/name_seeds 8192"
  "hiscore_fuzzer $BUILD/fuzz/hiscore_seeds 64"
  "command_line_fuzzer $BUILD/fuzz/command_line_seeds 4096"
  "verify_fuzzer $BUILD/fuzz/verify_seeds 65536"
  "board_upload_fuzzer $BUILD/fuzz/replay_seeds 16384"
)
share=$(( FUZZ_SECONDS / ${#targets[@]} ))
(( share > 0 )) || share=1

status=0
for row in "${targets[@]}"; do
  read -r target seeds max_len <<<"$row"
  longest_seed=$(find "$seeds" -type f ! -name stamp -printf '%s\n' | sort -n | tail -n 1)
  if (( ${longest_seed:-0} > max_len )); then max_len=$longest_seed; fi
  corpus="$BUILD/corpus/$target" findings="$BUILD/findings/$target"
  mkdir -p "$corpus" "$findings"
  rm -f "$findings"/*
  cp -n "$seeds"/* "$corpus/" 2>/dev/null || true
  rm -f "$corpus/stamp"
  "$BUILD/fuzz/$target" "$corpus" \
    -max_total_time="$share" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 || status=$?
  if [ -n "$(ls -A "$findings")" ]; then status=1; fi
done

if [ "$status" -ne 0 ]; then
  echo "fuzz: findings in $BUILD/findings" >&2
  exit 1
fi
echo "fuzz: no findings in ${FUZZ_SECONDS}s over ${#targets[@]} targets"
