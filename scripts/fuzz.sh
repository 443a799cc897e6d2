#!/usr/bin/env bash
# fuzz.sh <seconds> [target...]: builds the libFuzzer targets with clang and
# runs each for the given time with a corpus kept under <tree>/corpus.
# The tree is build/fuzz unless ZQ_FUZZ_TREE names another.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}; shift || true
tree=${ZQ_FUZZ_TREE:-$root/build/fuzz}
"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$tree" fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
for t in "${targets[@]}"; do
  cmake --build "$tree" --target "$t" -j"$(nproc)" >"$tree/$t.build.log" 2>&1 || { tail -30 "$tree/$t.build.log"; exit 1; }
  mkdir -p "$tree/corpus/$t"
  echo "== $t for ${seconds}s"
  "$tree/bin/$t" -max_total_time="$seconds" -print_final_stats=1 "$tree/corpus/$t" 2>&1 | tail -12
done
