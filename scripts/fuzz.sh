#!/usr/bin/env bash
# fuzz.sh <seconds> [target...]: builds the libFuzzer targets with clang and
# runs each for the given time with a corpus kept under build/fuzz/corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}; shift || true
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" fuzz
cd "$root/build/fuzz/bin"
for t in ${@:-$(ls)}; do
  [ -x "$t" ] || continue
  mkdir -p "../corpus/$t"
  echo "== $t for ${seconds}s"
  "./$t" -max_total_time="$seconds" -print_final_stats=1 "../corpus/$t" 2>&1 | tail -12
done
