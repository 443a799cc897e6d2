#!/usr/bin/env bash
# twain-reopen-e2e.sh WINE_RUN TWAINREOPEN WORKDIR [keeps|unloads]
# One TwainReopen process uses ZqTW32.ds, installed as the prefix's sane.ds,
# through Wine's source manager four times: each round opens the source with
# its dialog, presses Scan, takes the image and closes the source, which must
# unload zqui32.dll; the next round has to load it at another address. Every
# round's image must be the first's, and that one the page's marked part.
# With "unloads" the application acts as a source manager that unloads the
# source inside its close.
set -euo pipefail
run=$(realpath "$1") tool=$(realpath "$2") work=$(realpath -m "$3") manager=${4:-keeps}
bin=$(dirname "$tool") here=$(dirname "$(realpath "$0")")
source "$here/scanner-reference.sh"
mkdir -p "$work"
cd "$work"
rm -f ./*.bmp

# One scan area marked in the dialog's settings: the page's upper left inch
# by half an inch (17 x 8 preview pixels) in colour at 150 dpi.
mkdir -p settings
{ printf '[scan_rect]\r\nRectCount=1\r\nActiveRect=0\r\nRectZoom=1\r\n'
  printf 'ScanParam0=1,1,1,0,0,150,10,130,140,100,0,0,128,0,0,0,100,100\r\n'
  printf 'ScanPost0=1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n'
  printf 'RectXOffset0=0\r\nRectYOffset0=0\r\nRectWidth0=17\r\nRectHeight0=8\r\n'; } >settings/scanui.ini
{ read -r WINEPATH; read -r installed; } < <(bash "$here/install-twain-source.sh" "$run" "$bin" settings)
export WINEPATH
mkdir -p app
cp "$tool" "$bin/VirtualScanner.exe" app/
scanner_page page.bmp

rounds=4 rc=0
timeout -k 5 300 "$run" "$work/app/$(basename "$tool")" --page page.bmp --rounds $rounds --out reopen \
  --manager "$manager" >reopen.log 2>&1 ||
  rc=$?
cat reopen.log
check "one process, $rounds rounds (exit $rc)" "$([ $rc = 0 ] && echo 1 || echo 0)"

for round in $(seq 1 $rounds); do
  images=$(ls reopen-"$round"-*.bmp 2>/dev/null | wc -l)
  check "round $round: one image, not $images" "$([ "$images" = 1 ] && echo 1 || echo 0)"
  [ "$round" = 1 ] || check "round $round: the image of round 1" \
    "$(cmp -s reopen-1-1.bmp "reopen-$round-1.bmp" && echo 1 || echo 0)"
done

# The first image against the page where the dialog kept the area's window
# (hundredths of an inch), as the other dialog scans are checked: its size
# within 2 pixels, 35 dB.
if [ -f reopen-1-1.bmp ]; then
  read_calibration "$bin/ZQScan6000.ini"
  reference page.bmp "$(kept 1200 150)" "$(kept 900 150)" ref.png
  IFS=, read -r l t r b < <(sed -n 's/^ScanParam0=//p' "$installed/scanui.ini" | tr -d '\r' | cut -d, -f15-18)
  read -r iw ih < <(identify -format '%w %h\n' reopen-1-1.bmp)
  ew=$(((r - l) * 3 / 2)) eh=$(((b - t) * 3 / 2))
  sized=$([ $((iw - ew)) -le 2 ] && [ $((ew - iw)) -le 2 ] && [ $((ih - eh)) -le 2 ] && [ $((eh - ih)) -le 2 ] &&
    echo 1 || echo 0)
  check "round 1: ${iw}x$ih for a window of ${ew}x$eh" "$sized"
  convert ref.png -crop "${iw}x$ih+$(((l * 3 + 1) / 2))+$(((t * 3 + 1) / 2))" +repage ref-area.png
  value=$(psnr ref-area.png reopen-1-1.bmp)
  echo "round 1: $value dB"
  check "round 1: the page, $value dB" "$(awk -v v="$value" 'BEGIN {print (v >= 35) ? 1 : 0}')"
fi
echo "$passed passed, $failed failed"
[ $failed = 0 ]
