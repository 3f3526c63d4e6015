#!/usr/bin/env bash
# Builds the archive fuzzer with clang in build/fuzz and runs it for FUZZ_SECONDS (default 90).
# Fails on any finding; crashing inputs are kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS="${FUZZ_SECONDS:-90}"
BUILD=build/fuzz

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" --target archive_fuzzer archive_fuzz_corpus

mkdir -p "$BUILD/corpus" "$BUILD/findings"
rm -f "$BUILD"/findings/*
cp -n "$BUILD"/fuzz/seeds/* "$BUILD/corpus/" 2>/dev/null || true
rm -f "$BUILD/corpus/stamp"

status=0
"$BUILD/fuzz/archive_fuzzer" "$BUILD/corpus" \
  -max_total_time="$FUZZ_SECONDS" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$BUILD/findings/" -print_final_stats=1 || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$BUILD/findings")" ]; then
  echo "fuzz: findings in $BUILD/findings" >&2
  exit 1
fi
echo "fuzz: no findings in ${FUZZ_SECONDS}s"
