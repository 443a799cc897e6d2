#!/usr/bin/env bash
# Without Ninja, configure.sh says what to install and leaves a tree of another
# generator as it is.
set -uo pipefail
script=$(cd "$(dirname "$0")/.." && pwd)/configure.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A PATH with what configure.sh uses, Ninja aside.
mkdir -p "$tmp/bin" "$tmp/tree/CMakeFiles"
for tool in bash dirname grep rm cmake; do
  ln -s "$(command -v "$tool")" "$tmp/bin/$tool"
done
cache='CMAKE_GENERATOR:INTERNAL=Unix Makefiles'
echo "$cache" >"$tmp/tree/CMakeCache.txt"
: >"$tmp/tree/CMakeFiles/Makefile.cmake"

output=$(PATH=$tmp/bin bash "$script" "$tmp/tree" host 2>&1)
status=$?
failed=0
[ $status != 0 ] || { echo "FAILED: configured without Ninja"; failed=1; }
grep -q 'install the package ninja-build' <<<"$output" || { echo "FAILED: does not say what to install"; failed=1; }
grep -qxF "$cache" "$tmp/tree/CMakeCache.txt" && [ -f "$tmp/tree/CMakeFiles/Makefile.cmake" ] || { echo "FAILED: the tree was taken down"; failed=1; }
[ $failed = 0 ] || echo "$output"
exit $failed
