#!/usr/bin/env bash
# The whole scan stack (driver, port library, codec) is Windows code, so its
# benchmark is a Windows program run under Wine: ScanBench.exe scans a 600
# dpi letter colour page from the virtual scanner, raw and with quality 5,
# and prints the driver's CPU time per page beside the port's transfer time.
# It runs the i686 build where this machine executes 32-bit x86 code, else
# the x86_64 twin.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=$("$root/scripts/runnable-windows-builds.sh" | head -1)
dir=${1:-$root/build/$kind}
echo "ScanBench of the $([ "$kind" = win ] && echo i686 build || echo x86_64 twin) in $dir"
"$root/scripts/configure.sh" "$dir" "$kind"
cmake --build "$dir" --target ScanBench -j"$(nproc)" >/dev/null
source "$root/scripts/wine-env.sh" "$dir"
trap wine_env_stop EXIT
"$zq_wine_run" "$dir/bin/ScanBench.exe" "${2:-600}"
