# Sourced by the benchmarks that watch a running game: measure_share PID SECONDS WHAT prints
# the share of one core the process used over the next SECONDS (its CPU time over the wall
# time), its peak resident set, and its anonymous memory (heap, thread stacks and the drivers'
# own allocations; not the mapped libraries), on one line starting with WHAT.
measure_share() {
  local pid=$1 seconds=$2 what=$3
  local ticks start_cpu end_cpu start_wall end_wall peak_kb anon_kb
  ticks=$(getconf CLK_TCK)
  cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  start_cpu=$(cpu_ticks) start_wall=$(date +%s.%N)
  sleep "$seconds"
  end_cpu=$(cpu_ticks) end_wall=$(date +%s.%N)
  peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  anon_kb=$(awk '/^Anonymous/ {print $2}' "/proc/$pid/smaps_rollup")
  awk -v c0="$start_cpu" -v c1="$end_cpu" -v w0="$start_wall" -v w1="$end_wall" -v hz="$ticks" \
      -v peak="$peak_kb" -v anon="$anon_kb" -v what="$what" 'BEGIN {
    printf "%s for %.1f s: %.1f %% of one core; peak resident %.1f MB, anonymous %.1f MB\n",
           what, w1 - w0, 100 * (c1 - c0) / hz / (w1 - w0), peak / 1024, anon / 1024 }'
}

# sample_share PID SECONDS sets share (% of one core over the next SECONDS), peak_mb (peak
# resident set) and anon_mb (anonymous memory) for the scripts that print their own tables.
# The time on the processor is the scheduler's own count in nanoseconds, summed over the
# process's threads (a thread that ends in between is lost), not the 10 ms ticks of
# /proc/PID/stat, which at a share of 2 % would count only a tick or two a second.
sample_share() {
  local pid=$1 seconds=$2 c0 c1 w0 w1
  run_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f", sum }'; }
  c0=$(run_ns) w0=$(date +%s%N)
  sleep "$seconds"
  c1=$(run_ns) w1=$(date +%s%N)
  share=$(awk -v c0="$c0" -v c1="$c1" -v w0="$w0" -v w1="$w1" 'BEGIN { printf "%.2f", 100 * (c1 - c0) / (w1 - w0) }')
  peak_mb=$(awk '/^VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
  anon_mb=$(awk '/^Anonymous/ {printf "%.1f", $2 / 1024}' "/proc/$pid/smaps_rollup")
}
