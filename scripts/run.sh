#!/usr/bin/env bash
# The system's main job as far as it is built: builds every Windows binary and
# runs the scan-line codec on a sample page made by the virtual scanner's
# encoder, under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
echo "Building the Windows binaries..."
"$root/scripts/build.sh" win
source "$root/scripts/wine-env.sh" "$root/build/win"
trap wine_env_stop EXIT
wine "$root/build/win/bin/CodecDemo.exe"
