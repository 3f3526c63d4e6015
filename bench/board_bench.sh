#!/usr/bin/env bash
# The score board's figures, on the embedded SQLite and on PostgreSQL side by side: uploads a
# second accepted and verified, the page's and the API's p50/p99 under wrk with 200 connections
# at about 1,000 requests a second, and the board's memory at rest and under load.
#   bash bench/board_bench.sh [BUILD_DIR]      (build/default by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/default}")
board="$build/blazewick-board" load="$build/board/board_load" sim="$build/tools/sim/blazewick-sim"
for p in "$board" "$load" "$sim"; do [[ -x "$p" ]] || { echo "board_bench: $p is not built" >&2; exit 1; }; done
command -v wrk >/dev/null || { echo "board_bench: wrk is not installed (scripts/install-deps.sh)" >&2; exit 1; }
uploads=${BOARD_BENCH_UPLOADS:-1000} seconds=${BOARD_BENCH_SECONDS:-20}

work=$(mktemp -d /tmp/blazewick-board-bench-XXXXXX)
chmod 755 "$work"
pids=()
pg=/usr/lib/postgresql/15/bin
as_pg=()
[[ $(id -u) -eq 0 ]] && as_pg=(/usr/sbin/runuser -u nobody --)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  [[ -d "$work/pg/data" ]] && "${as_pg[@]}" "$pg/pg_ctl" -D "$work/pg/data" -m fast -s stop || true
  rm -rf "$work"
}
trap cleanup EXIT

# A real run: the same short session the board's tests record.
cp "$build/Graphics.data" "$build/Sound.data" "$work/"
printf '40 40 Space\n200 1100 Z\n250 400 Left\n500 700 Right\n800 800 Left\n806 806 Left\n' > "$work/keys.txt"
"$sim" --seed 4 --frames 1200 --no-render --keys "$work/keys.txt" --record "$work/run.replay" --workdir "$work" >/dev/null

mkdir "$work/pg"
[[ $(id -u) -eq 0 ]] && chown nobody "$work/pg"
"${as_pg[@]}" "$pg/initdb" -D "$work/pg/data" -A trust -U board -E UTF8 --no-sync >/dev/null
"${as_pg[@]}" "$pg/pg_ctl" -D "$work/pg/data" -o "-k $work/pg -c listen_addresses='' -c max_connections=300" \
  -l "$work/pg/log" -w -s start
pg_url="postgresql:///postgres?host=$work/pg&user=board"

cat > "$work/paced.lua" <<'LUA'
-- Each of the 200 connections asks every 200 ms: about 1,000 requests a second in all.
function delay() return 200 end
LUA

rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
hwm() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }
# p50 and p99 in ms, and the rate, from wrk --latency.
measure() {
  # A first pass opens the connections and the board's database connections behind them.
  wrk -t4 -c200 -d2s -s "$work/paced.lua" "$1" >/dev/null
  wrk -t4 -c200 -d"${seconds}s" --latency -s "$work/paced.lua" "$1" > "$work/wrk.out"
  local p50 p99 rate
  p50=$(awk '$1=="50%" {print $2}' "$work/wrk.out")
  p99=$(awk '$1=="99%" {print $2}' "$work/wrk.out")
  rate=$(awk '/^Requests\/sec/ {printf "%d", $2}' "$work/wrk.out")
  echo "$p50 $p99 $rate"
}

port=18480
for store in sqlite postgresql; do
  port=$((port + 1))
  args=(--data "$work/data-$store" --listen "127.0.0.1:$port" --upload-rate 1000000 --queue-limit 1000000)
  [[ $store == postgresql ]] && args+=(--database "$pg_url")
  "$board" "${args[@]}" > "$work/board-$store.log" 2>&1 &
  pids+=($!)
  pid=$!
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && break; sleep 0.1; done
  rest=$(rss "$pid")
  upload=$("$load" 127.0.0.1 "$port" "$work/run.replay" "$uploads" 16 || true)
  page=$(measure "http://127.0.0.1:$port/")
  api=$(measure "http://127.0.0.1:$port/api/v1/boards/open")
  run=$(measure "http://127.0.0.1:$port/api/v1/runs/1")
  peak=$(hwm "$pid")
  echo "== $store"
  echo "$upload"
  echo "page /                      p50 p99 req/s: $page"
  echo "api  /api/v1/boards/open    p50 p99 req/s: $api"
  echo "api  /api/v1/runs/1         p50 p99 req/s: $run"
  echo "board memory (RSS, KB): at rest $rest, peak under load $peak"
  kill "$pid"; wait "$pid" || true
done
