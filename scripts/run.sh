#!/usr/bin/env bash
# The system's main job: builds every Windows binary and, under Wine, scans a
# sample page on the virtual scanner into a BMP file through the driver.
#   run.sh [dpi] [mode] [quality]
#     dpi      75 to 600 (default 300)
#     mode     0 colour (default), 1 gray, 2 line art, 3 halftone
#     quality  0 raw lines (default), 1 lossless, 2 to 5 lossy; a scan with a
#              quality goes through the parallel port, raw ones through the
#              connection the driver chooses (for this model the USB bridge)
# The window is the whole glass; ScanToFile plugs the virtual scanner in for
# the scan and out again afterwards. It runs the i686 build where this
# machine executes 32-bit x86 code, else the x86_64 twin.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dpi=${1:-300} mode=${2:-0} quality=${3:-0}
if ! [[ $dpi =~ ^[0-9]+$ && $mode =~ ^[0-3]$ && $quality =~ ^[0-5]$ ]] || ((dpi < 75 || dpi > 600)); then
  echo "usage: run.sh [dpi 75-600] [mode 0-3] [quality 0-5]" >&2
  exit 2
fi
source "$root/scripts/runnable-build.sh"
trap wine_env_stop EXIT

# The sample page on the glass.
page=$root/build/sample-page.bmp
"$root/scripts/sample-page.sh" "$page"

out=$root/build/scan-${dpi}dpi-mode${mode}-quality${quality}.bmp
rm -f "$out"
page_name=$(zq_winepath "$page")
out_name=$(zq_winepath "$out")
start=$(date +%s.%N)
"$zq_wine_run" "$root/build/$kind/bin/ScanToFile.exe" "$page_name" "$out_name" "$dpi" "$mode" "$quality"
took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b - a}')
echo "The scan is in $out ($took s with the scanner's start and calibration)."
echo "ImageMagick reads it as: $(identify "$out")"
