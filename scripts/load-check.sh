#!/usr/bin/env bash
# load-check.sh [runs] [kind]: runs the Windows process tests (the ones that
# start the virtual scanner) again and again with every core kept busy, as on
# a user's loaded PC, and counts the failures. No retries.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
kind=${2:-$("$root/scripts/runnable-windows-builds.sh" | tail -1)}
command -v stress-ng >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq stress-ng >/dev/null
"$root/scripts/build.sh" "$kind"
source "$root/scripts/wine-env.sh" "$root/build/$kind"
stress-ng --cpu "$(nproc)" --timeout 0 >/dev/null 2>&1 &
load=$!
trap 'kill $load 2>/dev/null; wine_env_stop' EXIT
failures=0
for run in $(seq "$runs"); do
  if (cd "$root/build/$kind" && ctest -L process --output-on-failure >"$root/build/load-check-$run.log" 2>&1); then
    echo "run $run: passed"
  else
    failures=$((failures + 1))
    echo "run $run: FAILED (build/load-check-$run.log)"
    grep -E "Failure|FAILED|FAIL " "$root/build/load-check-$run.log" | head -20
  fi
done
echo "$runs runs under load on build/$kind, $failures failed"
[ "$failures" = 0 ]
