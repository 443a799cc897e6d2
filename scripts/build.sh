#!/usr/bin/env bash
# build.sh <win|win64|host|bench|fuzz>: configures and builds build/<kind>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=$1
# Worktrees share compiled objects. On a miss ccache takes the headers from
# the compiler's dependency output rather than preprocessing the file first.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
"$root/scripts/configure.sh" "$root/build/$kind" "$kind"
cmake --build "$root/build/$kind" -j"$(nproc)" >"$root/build/$kind.log" 2>&1 || {
  tail -50 "$root/build/$kind.log"; exit 1; }
