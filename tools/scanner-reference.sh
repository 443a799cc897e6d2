# Sourced by the end-to-end scripts that compare scans of the virtual
# scanner with the page on its glass: the page, the scanner's kept pixels,
# the calibrated reference, the PSNR of two images and the count of checks.

# The page: 2 x 1.5 inches at 300 dpi, smooth colour (a blurred plasma).
scanner_page() {  # out.bmp
  convert -size 600x450 -seed 7 plasma:red-blue -blur 0x4 -density 300 -units PixelsPerInch -type TrueColor \
    BMP3:"$1"
}

# The size. The scanner (600 dpi optics and motor steps below 900 dpi) keeps
# sensor pixels and motor lines by its hardware masks: of n optical units at
# ratio r = 600 / dpi it keeps those at rnd(r - 1 + k r) <= n - 1, so 1.5
# inches at 75 dpi give 112 lines (900 / 8 = 112.5, the last half step is not
# kept).
kept() {  # optical units, dpi
  awk -v n="$1" -v d="$2" 'BEGIN { r = 600 / d; c = 0
    for (p = r - 1; int(p + 0.5) <= n - 1; p += r) c++
    print c }'
}

# The calibration puts white at the model's white targets (CalibRefWhite:
# red, green, blue of 255), and corrects only the sensor pixels on the white
# strip (from CalibWhiteLeft): columns left of it keep the sensor's own
# fall-off and are left out of comparisons. Sets ref_red, ref_green,
# ref_blue and strip_left.
read_calibration() {  # model.ini
  read -r _ ref_red ref_green ref_blue < <(sed -n 's/^CalibRefWhite=//p' "$1" | tr -d '\r')
  strip_left=$(sed -n 's/^CalibWhiteLeft=//p' "$1" | tr -d '\r')
}

# The first calibrated column of a scan at this resolution.
first_calibrated() {  # dpi
  echo $(((strip_left * $1 + 599) / 600))
}

# The reference: the page point-sampled to w x h (the scanner drops pixels
# and lines, or repeats them at 600 dpi, so it is not filtered) and scaled by
# the calibration's white targets; further operators apply before writing.
reference() {  # page w h out [operators...]
  convert "$1" -sample "$2x$3!" \
    -channel R -evaluate multiply "$(awk -v v="$ref_red" 'BEGIN {print v / 255}')" \
    -channel G -evaluate multiply "$(awk -v v="$ref_green" 'BEGIN {print v / 255}')" \
    -channel B -evaluate multiply "$(awk -v v="$ref_blue" 'BEGIN {print v / 255}')" +channel "${@:5}" "$4"
}

psnr() {  # a b: PSNR in dB (99 for identical images)
  compare -metric PSNR "$1" "$2" null: 2>&1 >/dev/null | awk '{print ($1 == "inf") ? 99 : $1 + 0}' || true
}

failed=0 passed=0
check() {  # name ok
  if [ "$2" = 1 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL $1"; fi
}
