#!/usr/bin/env bash
# scan-to-file-e2e.sh WINE_RUN SCANTOFILE WORKDIR
# Every image type at 75, 150, 300 and 600 dpi, raw and with quality 5: the
# page on the virtual scanner's glass is scanned with SS_Scan2File, the BMP
# must be read by ImageMagick with the expected size and match the page
# scaled to that resolution.
set -euo pipefail
run=$1 tool=$2 work=$3
mkdir -p "$work"
cd "$work"

# The page: 2 x 1.5 inches at 300 dpi, smooth colour (a blurred plasma) so
# that a scaling's choice of interpolation costs little.
width_in=2 height_in=1.5
convert -size 600x450 -seed 7 plasma:red-blue -blur 0x4 -density 300 -units PixelsPerInch -type TrueColor \
  BMP3:page.bmp

# Thresholds. The virtual scanner's sensor has per-pixel sensitivity and dark
# signal that the calibration and shading correct to within a few levels, and
# its optics sample the page at 600 dpi without blur: colour and gray keep
# well above 30 dB raw; lossy quality 5 adds up to a few levels per pixel on
# this smooth page. 1-bit images are compared as the share of pixels that
# differ from the thresholded page (line art) or, for halftone, after
# averaging 8 x 8 blocks of both.
min_psnr_raw=30 min_psnr_lossy=28 max_lineart_diff=0.06 min_psnr_halftone=18

failed=0 passed=0
check() {  # name ok?
  if [ "$2" = 1 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL $1"; fi
}
psnr() { compare -metric PSNR "$1" "$2" null: 2>&1 | awk '{print ($1 == "inf") ? 99 : $1}'; }

for mode in 0 1 2 3; do
  for dpi in 75 150 300 600; do
    for quality in 0 5; do
      name="mode $mode, $dpi dpi, quality $quality"
      out="scan-$mode-$dpi-$quality.bmp"
      rm -f "$out"
      if ! "$run" "$tool" page.bmp "$out" "$dpi" "$mode" "$quality" 0 0 "$width_in" "$height_in" >/dev/null; then
        check "$name: scan" 0
        continue
      fi
      size=$(identify -format '%w %h' "$out" 2>/dev/null || echo "unreadable")
      w=$(awk -v d="$dpi" -v s="$width_in" 'BEGIN {print int(d * s + 0.5)}')
      h=$(awk -v d="$dpi" -v s="$height_in" 'BEGIN {print int(d * s + 0.5)}')
      [ "$size" = "$w $h" ] && ok=1 || ok=0
      check "$name: size $size, expected $w $h" $ok
      [ $ok = 1 ] || continue
      case $mode in
        0) convert page.bmp -resize "${w}x${h}!" ref.png
           value=$(psnr ref.png "$out")
           limit=$([ "$quality" = 0 ] && echo $min_psnr_raw || echo $min_psnr_lossy)
           ok=$(awk -v v="$value" -v l="$limit" 'BEGIN {print (v >= l) ? 1 : 0}') ;;
        1) convert page.bmp -resize "${w}x${h}!" -colorspace Gray ref.png
           convert "$out" -colorspace Gray out.png
           value=$(psnr ref.png out.png)
           limit=$([ "$quality" = 0 ] && echo $min_psnr_raw || echo $min_psnr_lossy)
           ok=$(awk -v v="$value" -v l="$limit" 'BEGIN {print (v >= l) ? 1 : 0}') ;;
        2) convert page.bmp -resize "${w}x${h}!" -colorspace Gray -threshold 50% ref.png
           differ=$(compare -metric AE ref.png "$out" null: 2>&1 || true)
           value=$(awk -v d="$differ" -v n=$((w * h)) 'BEGIN {printf "%.4f", d / n}')
           ok=$(awk -v v="$value" -v l="$max_lineart_diff" 'BEGIN {print (v <= l) ? 1 : 0}') ;;
        3) convert page.bmp -resize "${w}x${h}!" -colorspace Gray -filter box -resize 12.5% ref.png
           convert "$out" -colorspace Gray -filter box -resize 12.5% out.png
           value=$(psnr ref.png out.png)
           ok=$(awk -v v="$value" -v l="$min_psnr_halftone" 'BEGIN {print (v >= l) ? 1 : 0}') ;;
      esac
      echo "$name: $value"
      check "$name: match $value" $ok
    done
  done
done
echo "$passed passed, $failed failed"
[ $failed = 0 ]
