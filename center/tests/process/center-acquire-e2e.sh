#!/usr/bin/env bash
# center-acquire-e2e.sh WINE_RUN BIN WORKDIR
# ZqCenter.exe polls the virtual scanner; the preview and scan keys pressed on
# the scanner start the photo stand-in, which acquires through the TWAIN
# source (installed as the prefix's sane.ds, with the control center and
# every library in its folder, sharing one scanui.ini):
#  1. preview key: the stand-in starts and opens the source, whose dialog
#     previews on its own (UIAct 0);
#  2. scan key, the dialog open: the control center presses the dialog's
#     Scan, and the stand-in receives the image;
#  3. scan key, the stand-in closed: it starts again, and the dialog previews
#     and scans on its own (UIAct 1).
# Each image must hold the page on the glass.
set -euo pipefail
run=$(realpath "$1") bin=$(realpath "$2") work=$(realpath -m "$3")
root=$(cd "$(dirname "$(realpath "$0")")/../../.." && pwd)
mkdir -p "$work"
cd "$work"
rm -rf ./*.bmp ./*.png app standins.log center.trace
deadline=180
source "$root/tools/standins/center-keys.sh"
source "$root/tools/scanner-reference.sh"

# The page of the driver's end-to-end check, in the glass's upper left corner.
scanner_page page.bmp

# The source, the control center and their libraries in one folder, the
# stand-ins registered; the control center starts afresh, polling.
{ read -r wine_folder; read -r installed; } < <(bash "$root/tools/standins/install-center.sh" "$run" "$bin" app)
export WINEPATH=$wine_folder
# Wine's own camera source is listed beside ours, so that the photo program,
# which asks the manager for the default source, has a choice. Where Wine's
# files lie elsewhere that part is left out.
pe=i386
grep -q '^export WINEARCH=win64$' "$run" && pe=x86_64
camera=$(ls /usr/lib/*/wine/$pe-windows/gphoto2.ds /usr/lib{,64}/wine/$pe-windows/gphoto2.ds 2>/dev/null |
  head -1 || true)
if [ -n "$camera" ]; then
  cp "$camera" "$installed/gphoto2.ds"
else
  echo "SKIP Wine's camera source: no $pe-windows/gphoto2.ds among Wine's files here; ours is listed alone"
fi
# The control center names its source as the system's default ([Twain]
# Default Source in win.ini) when it starts a program for a key: an entry
# left by an earlier run goes first.
win_ini=$(sed -n 's/^export WINEPREFIX="\(.*\)"$/\1/p' "$run")/drive_c/windows/win.ini
twain_default() {  # the [Twain] Default Source entry of the prefix's win.ini
  tr -d '\r' <"$win_ini" 2>/dev/null | sed -n '/^\[Twain\]/,/^\[/s/^Default Source=//p' | head -1
}
[ -f "$win_ini" ] && sed -i '/^\[Twain\]/,/^\[/{/^Default Source=/d}' "$win_ini"
export ZQ_STANDIN_LOG ZQ_CENTER_TRACE
ZQ_STANDIN_LOG=$(winpath "$work/standins.log") ZQ_CENTER_TRACE=$(winpath "$work/center.trace")

trap center_stop EXIT
"$run" "$bin/VirtualScanner.exe" --page "$(winpath "$work/page.bmp")" >scanner.log 2>&1 &
"$run" "$installed/ZqCenter.exe" >center.log 2>&1 &

fail_end() {
  echo "FAIL $1"
  echo "--- stand-in log"; cat standins.log 2>/dev/null || true
  echo "--- control center trace (end)"; tail -30 center.trace 2>/dev/null || true
  exit 1
}

# The reference, as the driver's check makes it: the page point-sampled to
# the pixels the scanner keeps at 300 dpi and scaled by the calibration's
# white targets; the columns left of the calibrated strip are left out.
read_calibration "$bin/ZQScan6000.ini"
w=$(kept 1200 300) h=$(kept 900 300) first=$(first_calibrated 300)
reference page.bmp "$w" "$h" ref-page.png
# The page's part of an image, against the reference: the image starts at
# the scan area's upper left corner (the dialog saves it when it closes, in
# hundredths of an inch, fields 15 and 16 of ScanParam0), which falls between the scanner's
# pixels, so the best of the places one pixel around counts. The dialog
# scans with the quality in scanui.ini (5 here, lossy), so the bound is the
# driver's check's for quality 5, 35 dB (measured 37.9 to 48.3).
page_match() {  # image: "psnr ok"
  local l t best=0
  IFS=, read -r l t < <(sed -n 's/^ScanParam0=//p' "$installed/scanui.ini" | tr -d '\r' | cut -d, -f15-16)
  for dy in -1 0 1; do
    for dx in -1 0 1; do
      local x=$((l * 3 + dx)) y=$((t * 3 + dy))
      [ $x -ge 0 ] && [ $y -ge 0 ] || continue
      local cut=$((first > x ? first - x : 0))
      convert ref-page.png -crop "$((w - x - cut))x$((h - y))+$((x + cut))+$y" +repage ref.png
      convert "$1" -crop "$((w - x - cut))x$((h - y))+$cut+0" +repage out.png
      best=$(awk -v b="$best" -v v="$(psnr ref.png out.png)" 'BEGIN {print (v + 0 > b) ? v + 0 : b}')
    done
  done
  awk -v v="$best" 'BEGIN {printf "%.1f %d\n", v, (v >= 35)}'
}
image_check() {  # name image
  local size value ok
  size=$(identify -format '%wx%h' "$2" 2>/dev/null || echo unreadable)
  read -r value ok < <(page_match "$2")
  echo "$1: $size, page $value dB"
  check "$1: the page in the image ($size, $value dB)" "$ok"
}

wait_for center.trace "polling..." || fail_end "the control center does not poll"

# 1. The preview key.
press 0 || fail_end "the preview key"
wait_for standins.log "PhotoStudio: acquire: source enabled" || fail_end "the stand-in does not open the source"
check "the stand-in was started by the key" "$(grep -q 'PhotoStudio: started as' standins.log && echo 1 || echo 0)"
listed=$(sed -n 's/^PhotoStudio: acquire: sources listed: //p' standins.log | head -1 | tr -d '\r')
default=$(sed -n 's/^PhotoStudio: acquire: source "\(.*\)", the default$/\1/p' standins.log | head -1 | tr -d '\r')
echo "sources listed: $listed; default: $default"
if [ -n "$camera" ]; then
  check "two sources listed, Wine's camera source among them ($listed)" \
    "$([[ $listed == *", "* ]] && grep -qi 'gphoto' <<<"$listed" && echo 1 || echo 0)"
fi
# Which source the manager calls the default is the manager's choice (Wine's
# answers with the first it finds and reads no entry): the control center
# names its own, and the photo program asks for the default and opens it.
entry=$(twain_default)
echo "[Twain] Default Source=$entry"
check "the control center named its source the system's default ($entry)" \
  "$(shopt -s nocasematch; [[ $entry == "$wine_folder\\zqtw32.ds" || $entry == "$(winpath "$installed")\\zqtw32.ds" ]] &&
    echo 1 || echo 0)"
check "the stand-in asked the manager for the default source and opened it, ours ($default)" \
  "$([ -n "$default" ] && ! grep -qi 'gphoto' <<<"$default" && echo 1 || echo 0)"
wait_for "$installed/scanui.ini" "UIAct=-1" || fail_end "the dialog does not act on UIAct 0"
check "a preview brings no image" "$(grep -q 'PhotoStudio: image' standins.log && echo 0 || echo 1)"

# 2. The scan key while the dialog is open.
press 1 || fail_end "the scan key"
wait_for standins.log "PhotoStudio: image 1:" || fail_end "no image from the dialog's Scan"
check "one start only" "$([ "$(count standins.log 'PhotoStudio: started as')" = 1 ] && echo 1 || echo 0)"
mv PhotoStudio-image-1.bmp dialog-scan.bmp

# 3. The scan key with the stand-in closed. Closing it closes the source's
# dialog, which saves the area it scanned.
close_photo() {  # closes seen before
  "$run" taskkill /im PhotoStudioStandIn.exe >/dev/null 2>&1 || true
  wait_for standins.log "PhotoStudio: acquire: source closed" $(($1 + 1)) || fail_end "the source is not closed"
}
close_photo 0
closed=$(wc -l <center.trace)
image_check "scan key, dialog open" dialog-scan.bmp
sleep 2
polled_since "$closed" || fail_end "the control center does not poll after the source closed"
press 1 || fail_end "the scan key"
wait_for standins.log "PhotoStudio: started as" 2 || fail_end "the stand-in is not started again"
wait_for standins.log "PhotoStudio: image 1:" 2 || fail_end "no image from UIAct 1"
mv PhotoStudio-image-1.bmp preview-then-scan.bmp
close_photo 1
image_check "scan key, preview then scan" preview-then-scan.bmp
grep 'PhotoStudio: image' standins.log
echo "$passed passed, $failed failed"
[ $failed = 0 ]
