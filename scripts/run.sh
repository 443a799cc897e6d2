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
"$root/scripts/install-deps.sh"
kind=$("$root/scripts/runnable-windows-builds.sh" | head -1)
echo "Building the Windows binaries ($([ "$kind" = win ] && echo i686 || echo "x86_64 twin: this machine cannot execute 32-bit code"))..."
"$root/scripts/build.sh" "$kind"
source "$root/scripts/wine-env.sh" "$root/build/$kind"
trap wine_env_stop EXIT

# The sample page: a letter page at 150 dpi with colour fields, gray steps
# and fine lines, made by ImageMagick.
page=$root/build/sample-page.bmp
convert -size 1275x1650 -seed 11 plasma:gold-navy -blur 0x2 \
  -fill white -draw "rectangle 100,100 1175,300" \
  -fill black -draw "rectangle 150,150 400,250" -fill red -draw "circle 800,200 860,200" \
  -fill none -stroke black -strokewidth 2 -draw "line 100,400 1175,1500" -draw "line 1175,400 100,1500" \
  -stroke none -fill gray25 -draw "rectangle 100,1550 400,1600" -fill gray50 -draw "rectangle 400,1550 700,1600" \
  -fill gray75 -draw "rectangle 700,1550 1000,1600" \
  -density 150 -units PixelsPerInch -type TrueColor BMP3:"$page"

out=$root/build/scan-${dpi}dpi-mode${mode}-quality${quality}.bmp
rm -f "$out"
start=$(date +%s.%N)
"$zq_wine_run" "$root/build/$kind/bin/ScanToFile.exe" "$(zq_winepath "$page")" "$(zq_winepath "$out")" "$dpi" "$mode" "$quality"
took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b - a}')
echo "The scan is in $out ($took s with the scanner's start and calibration)."
echo "ImageMagick reads it as: $(identify "$out")"
