#!/bin/bash
# run_fuzzers.sh BUILD_DIR CORPUS_DIR FINDINGS_DIR SECONDS JOBS TIMEOUT TARGET...
#
# Runs every libFuzzer target for SECONDS seconds, JOBS of them at a time, each
# on its own corpus folder CORPUS_DIR/TARGET (kept between runs; the seeds of
# tests/fuzz/seeds/TARGET, when there are any, are read too), with a dictionary
# tests/fuzz/TARGET.dict when there is one. An input that runs longer than
# TIMEOUT seconds is a finding. Findings (crashes, timeouts, leaks, running out
# of memory) go to FINDINGS_DIR/TARGET. Prints, per target, the executions, the
# corpus size and the findings of this run; exits 1 when anything was found.
set -u
build=$1 corpus=$2 findings=$3 seconds=$4 jobs=$5 timeout=$6
shift 6
here=$(cd "$(dirname "$0")" && pwd)
logs=$build/fuzz-logs
mkdir -p "$logs"

run_one() {
  local target=$1
  mkdir -p "$corpus/$target" "$findings/$target"
  local seeds=() dict=()
  [ -d "$here/seeds/$target" ] && seeds=("$here/seeds/$target")
  [ -f "$here/$target.dict" ] && dict=(-dict="$here/$target.dict")
  touch "$logs/$target.start"
  "$build/tests/fuzz/$target" "$corpus/$target" "${seeds[@]}" "${dict[@]}" \
    -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 \
    -artifact_prefix="$findings/$target/" >"$logs/$target.log" 2>&1
}
export -f run_one
export build corpus findings seconds timeout logs here

printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

found=0
printf '%-14s %14s %10s %10s  %s\n' target executions exec/s corpus findings
for target in "$@"; do
  log=$logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  units=$(find "$corpus/$target" -type f | wc -l)
  new=$(find "$findings/$target" -type f -newer "$logs/$target.start" | sort)
  count=$(printf '%s' "$new" | grep -c . || true)
  [ "$count" -gt 0 ] && found=1
  printf '%-14s %14s %10s %10s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "$units" "$count"
  [ -n "$new" ] && printf '    %s\n' $new && grep -m3 -E 'ERROR|fuzz_[a-z]+:|SUMMARY' "$log" | sed 's/^/    /'
done
exit $found
