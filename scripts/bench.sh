#!/usr/bin/env bash
# Builds the benchmark programs (host, optimised, no sanitizers) and runs them,
# or only those named on the command line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" bench
cd "$root/build/bench/bin"
for b in ${@:-$(ls)}; do
  [ -x "$b" ] || continue
  echo "== $b"; "./$b"
done
