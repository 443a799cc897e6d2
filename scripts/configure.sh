#!/usr/bin/env bash
# configure.sh <build dir> <win|win64|host|bench|fuzz>: configures one build tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1 kind=$2
case $kind in
  win)   args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake") ;;
  win64) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake") ;;
  host)  args=(-DZQ_HOST_BUILD=ON) ;;
  bench) args=(-DZQ_HOST_BUILD=ON -DZQ_BENCH=ON -DCMAKE_BUILD_TYPE=Release) ;;
  fuzz)  args=(-DZQ_HOST_BUILD=ON -DZQ_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "usage: configure.sh <dir> <win|win64|host|bench|fuzz>" >&2; exit 2 ;;
esac
# Checked before a tree of another generator is taken down below.
if ! command -v ninja >/dev/null; then
  echo "configure.sh: ninja is missing; install the package ninja-build (scripts/install-deps.sh installs" \
    "everything the build needs)" >&2
  exit 1
fi
# Worktrees of the same sources share compiled objects through ccache.
command -v ccache >/dev/null && args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# A tree configured for another generator is configured anew (its Wine
# prefix and outputs stay).
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
else
  cmake "$dir" >/dev/null
fi
