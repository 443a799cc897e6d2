#!/usr/bin/env bash
# build.sh <win|win64|host|bench|fuzz>: configures and builds build/<kind>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=$1
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
"$root/scripts/configure.sh" "$root/build/$kind" "$kind"
cmake --build "$root/build/$kind" -j"$(nproc)" -- --no-print-directory >"$root/build/$kind.log" 2>&1 || {
  tail -50 "$root/build/$kind.log"; exit 1; }
