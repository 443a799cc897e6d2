#!/usr/bin/env bash
# build.sh <win|win64|host|bench|fuzz>: configures and builds build/<kind>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=$1
# Worktrees share compiled objects; the precompiled headers are cached too.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros
"$root/scripts/configure.sh" "$root/build/$kind" "$kind"
cmake --build "$root/build/$kind" -j"$(nproc)" >"$root/build/$kind.log" 2>&1 || {
  tail -50 "$root/build/$kind.log"; exit 1; }
