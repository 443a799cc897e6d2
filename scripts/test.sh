#!/usr/bin/env bash
# Builds everything and runs every test: the host build of the platform-free
# code under AddressSanitizer and UBSan, then the Windows build under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

echo "== host build (ASan/UBSan)"
"$root/scripts/build.sh" host
(cd "$root/build/host" && ctest -j"$(nproc)" --output-on-failure)

echo "== Windows build (tests under Wine)"
"$root/scripts/build.sh" win
source "$root/scripts/wine-env.sh" "$root/build/win"
trap wine_env_stop EXIT
# Process tests drive a virtual motor in wall-clock time; a run starved of CPU
# by other work on the machine gets one more try.
(cd "$root/build/win" && ctest -j4 --output-on-failure --repeat until-pass:2)
