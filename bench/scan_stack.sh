#!/usr/bin/env bash
# The whole scan stack (driver, port library, codec) is Windows code, so its
# benchmark is a Windows program run under Wine: ScanBench.exe scans a 600
# dpi letter colour page from the virtual scanner, raw and with quality 5,
# and prints the driver's CPU time per page beside the port's transfer time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/win}
"$root/scripts/configure.sh" "$dir" win
cmake --build "$dir" --target ScanBench -j"$(nproc)" >/dev/null
source "$root/scripts/wine-env.sh" "$dir"
trap wine_env_stop EXIT
wine "$dir/bin/ScanBench.exe" "${2:-600}"
