#!/usr/bin/env bash
# load-check.sh [runs] [kind]: runs the Windows process tests (label
# `process`: the ones that start the virtual scanner) with the machine busy,
# as on a user's loaded PC, side by side as the test command runs them
# (scripts/wine-test-jobs.sh): `runs` runs (default 3) with every core busy, then
# one run with twice as many busy processes as cores. Every test runs once,
# none is left out, nothing is retried. Prints each run's time and slowest
# test and counts the failures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
kind=${2:-$("$root/scripts/runnable-windows-builds.sh" | tail -1)}
command -v stress-ng >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq stress-ng >/dev/null
"$root/scripts/build.sh" "$kind"
source "$root/scripts/wine-env.sh" "$root/build/$kind"
load=
stop_load() { if [ -n "$load" ]; then kill "$load" 2>/dev/null || true; wait "$load" 2>/dev/null || true; fi; load=; }
trap 'stop_load; wine_env_stop' EXIT
cores=$(nproc)
jobs=$("$root/scripts/wine-test-jobs.sh")
failures=0
run=0
for workers in $(for _ in $(seq "$runs"); do echo "$cores"; done) $((2 * cores)); do
  run=$((run + 1))
  log=$root/build/load-check-$run.log
  stress-ng --cpu "$workers" --timeout 0 >/dev/null 2>&1 &
  load=$!
  start=$(date +%s)
  if (cd "$root/build/$kind" && ctest -L process -j"$jobs" --output-on-failure >"$log" 2>&1); then result=passed; else
    result=FAILED; failures=$((failures + 1)); fi
  stop_load
  slowest=$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) [. ]*\([A-Za-z*]*\).* \([0-9.]*\) sec$/\3 \1/p' "$log" |
    sort -rn | head -1)
  echo "run $run ($workers busy processes on $cores cores, $jobs tests at a time): $result in" \
    "$(($(date +%s) - start)) s, slowest test: ${slowest:-none} s"
  if [ "$result" != passed ]; then
    grep -E "Failure|FAIL |Timeout|own-wine:" "$log" | head -20
    sed -n '/tests FAILED:/,$p' "$log"
    echo "(the tests' output: $log)"
  fi
done
echo "$run runs under load on build/$kind, $failures failed"
[ "$failures" = 0 ]
