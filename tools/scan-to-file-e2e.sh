#!/usr/bin/env bash
# scan-to-file-e2e.sh WINE_RUN SCANTOFILE WORKDIR
# Every image type at 75, 150, 300 and 600 dpi, raw and with quality 5: the
# page on the virtual scanner's glass is scanned with SS_Scan2File by
# ZqDrv32.dll from VirtualScanner.exe (raw lines over the driver's USB bridge
# transport, quality 5 compressed through Duma32.dll on the parallel port);
# the BMP must be read by ImageMagick with the size the driver computes and
# match the page sampled at that resolution.
set -euo pipefail
run=$(realpath "$1") tool=$(realpath "$2") work=$(realpath -m "$3")
model_ini=$(dirname "$tool")/ZQScan6000.ini
source "$(dirname "$(realpath "$0")")/scanner-reference.sh"
mkdir -p "$work"
cd "$work"

width_in=2 height_in=1.5
scanner_page page.bmp
read_calibration "$model_ini"

# Thresholds, from the virtual scanner's response, with the values measured
# on this page (75 to 600 dpi) beside them:
#  colour and gray, raw: the sensor's 1 % per-pixel scatter and dark signal
#  are corrected per pixel to within about 2 levels, plus 8-bit rounding at
#  each stage: RMS error under 2.6 levels, 40 dB. Measured 43.4 to 48.3.
#  quality 5 (lossy level 4): the codec moves each sample by at most 4
#  levels, RMS at most 4 (36.1 dB) before the raw error: 35 dB. Measured
#  39.8 to 40.9.
#  line art: the scanner thresholds the same luminance the reference is
#  made of; only pixels within the residual 2 levels of the threshold may
#  flip: at most 1 %. Measured 0.
#  halftone: the 8 x 8 cell means follow the pattern's tone table of the
#  gray page; a cell's gray is not flat and its mean moves in 1/64 steps:
#  32 dB. Measured 37.9 to 44.8.
min_psnr_raw=40 min_psnr_lossy=35 max_lineart_diff=0.01 min_psnr_halftone=32

# Halftone: the request's default pattern 0 (8 x 8 thresholds) sets a pixel
# white when it is above the threshold of its cell, so a cell of smooth gray
# v turns white in the share of thresholds below v: that share, as a tone
# table, maps the gray reference to the cells' means.
halftone_thresholds="244 158 140 209 35 102 82 13 253 217 239 252 2 18 30 0 249 248 201 251 3 41 8 4
  225 177 192 233 23 56 66 49 32 91 72 10 206 129 149 241 2 15 26 0 252 236 213 253
  3 38 6 4 251 196 246 249 21 52 60 45 221 167 186 229"
echo "$halftone_thresholds" | awk '{for (i = 1; i <= NF; i++) t[n++] = $i}
  END {print "P2 256 1 255"; for (v = 0; v < 256; v++) {c = 0; for (i = 0; i < n; i++) c += t[i] < v
       print int(255 * c / n + 0.5)}}' >halftone-tone.pgm

at_least() { awk -v v="$1" -v l="$2" 'BEGIN {print (v >= l) ? 1 : 0}'; }

for mode in 0 1 2 3; do
  for dpi in 75 150 300 600; do
    for quality in 0 5; do
      name="mode $mode, $dpi dpi, quality $quality"
      out="scan-$mode-$dpi-$quality.bmp"
      rm -f "$out"
      if ! "$run" "$tool" page.bmp "$out" "$dpi" "$mode" "$quality" 0 0 "$width_in" "$height_in" >scan.log 2>&1; then
        check "$name: scan ($(tr '\r\n' '  ' <scan.log))" 0
        continue
      fi
      w=$(kept "$(awk -v s="$width_in" 'BEGIN {print int(600 * s + 0.5)}')" "$dpi")
      h=$(kept "$(awk -v s="$height_in" 'BEGIN {print int(600 * s + 0.5)}')" "$dpi")
      [ "$mode" -ge 2 ] && w=$((w - w % 8))  # line art and halftone: whole bytes
      size=$(identify -format '%w %h' "$out" 2>/dev/null || echo "unreadable")
      if [ "$size" != "$w $h" ]; then
        check "$name: size $size, expected $w $h" 0
        continue
      fi
      first=$(first_calibrated "$dpi")
      reference page.bmp "$w" "$h" ref.png -crop "+$first+0" +repage
      convert "$out" -crop "+$first+0" +repage out.png
      limit=$([ "$quality" = 0 ] && echo $min_psnr_raw || echo $min_psnr_lossy)
      case $mode in
        0) value=$(psnr ref.png out.png) ok=$(at_least "$value" "$limit") ;;
        1) convert ref.png -grayscale Rec601Luma ref.png
           convert out.png -colorspace Gray out.png
           value=$(psnr ref.png out.png) ok=$(at_least "$value" "$limit") ;;
        2) convert ref.png -grayscale Rec601Luma -threshold 50% ref.png
           differ=$(compare -metric AE ref.png out.png null: 2>&1 >/dev/null || true)
           [[ $differ =~ ^[0-9.e+]+$ ]] || differ=$((w * h))  # no count: every pixel
           value=$(awk -v d="$differ" -v n="$(identify -format '%w*%h' out.png)" \
             'BEGIN {split(n, s, "*"); printf "%.4f", d / (s[1] * s[2])}')
           ok=$(at_least "$max_lineart_diff" "$value") ;;
        3) # Whole 8 x 8 cells of the pattern, which tiles from the first pixel.
           off=$(( (8 - first % 8) % 8 ))
           cells=$(( (w - first - off) / 8 * 8 ))x$(( h / 8 * 8 ))+$off+0
           convert ref.png -grayscale Rec601Luma halftone-tone.pgm -clut -crop "$cells" +repage -scale 12.5% ref.png
           convert out.png -colorspace Gray -crop "$cells" +repage -scale 12.5% out.png
           value=$(psnr ref.png out.png) ok=$(at_least "$value" "$min_psnr_halftone") ;;
      esac
      echo "$name: $size, $value"
      check "$name: match $value" "$ok"
    done
  done
done
# A white page over the whole width of the glass (8.5 inches), scanned in
# gray: every column lies within the sensor's calibrated scatter (about 2
# levels) of the middle column, edges included.
convert -size 2550x150 xc:white -density 300 -units PixelsPerInch -type TrueColor BMP3:white.bmp
if "$run" "$tool" white.bmp white-scan.bmp 150 1 0 0 0 8.5 0.5 >/dev/null; then
  read -r lowest middle < <(convert white-scan.bmp -colorspace Gray -scale "x1!" -depth 8 gray:- | od -An -tu1 -v |
    awk '{for (i = 1; i <= NF; i++) v[n++] = $i} END {low = 255
      for (i = 0; i < n; i++) if (v[i] < low) low = v[i]; print low, v[int(n / 2)]}')
  echo "white glass: darkest column $lowest, middle $middle"
  check "white glass even: darkest column $lowest, middle $middle" "$(at_least "$lowest" "$((middle - 4))")"
else
  check "white glass: scan" 0
fi
echo "$passed passed, $failed failed"
[ $failed = 0 ]
