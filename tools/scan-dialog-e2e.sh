#!/usr/bin/env bash
# scan-dialog-e2e.sh WINE-RUN ShowScanDlg.exe WORK-FOLDER: the stand-alone scan
# dialog with the virtual scanner plugged in and a page on its glass. One
# scan area is set up in scanui.ini; the dialog previews (the preview window
# fills from the page), a second area is marked with the new-area button, both
# are scanned into scanbmp0.bmp and scanbmp1.bmp (each compared with the page
# inside the area's window, read back from scanui.ini after the dialog
# closed), the About box shows the connected scanner's rows and the dialog
# closes.
set -euo pipefail
wine_run=$(realpath "$1") program=$2 work=$3
wine_path=$(dirname "$(realpath "$0")")/../scripts/wine-path.sh
bin=$(dirname "$program")
rm -rf "$work"
mkdir -p "$work/shots"
cd "$work"
page=$work/page.bmp
convert -size 1275x1650 -seed 7 plasma:gold-navy -blur 0x3 \
  -fill white -draw "rectangle 100,100 1175,300" -fill black -draw "rectangle 150,150 400,250" \
  -fill red -draw "circle 800,900 900,900" \
  -density 150 -units PixelsPerInch -type TrueColor BMP3:"$page"

ini=$bin/scanui.ini
cp -f "$ini" "$work/scanui.ini.saved" 2>/dev/null || true
restore() { if [ -f "$work/scanui.ini.saved" ]; then cp -f "$work/scanui.ini.saved" "$ini"; else rm -f "$ini"; fi; }
trap restore EXIT
# A colour area at 100 dpi: its window in hundredths of an inch, its place in
# preview pixels.
cat >"$ini" <<INI
[main_control]
AutoEdge=0
ShowPreviewProcess=0
IsSettingOn=0
ScanQuality=0
[control_center]
UIAct=-1
[scan_rect]
RectCount=1
ActiveRect=0
RectZoom=1
ScanParam0=1,1,1,0,0,100,25,25,25,25,0,2,128,0,100,100,400,300
RectXOffset0=24
RectYOffset0=24
RectWidth0=73
RectHeight0=49
[user_define]
Total=0
INI
# No preview kept from an earlier opening: the preview must come from the scan.
rm -f "$bin/prevcache.bmp"
page_name=$("$wine_path" "$wine_run" "$page")
shots_name=$("$wine_path" "$wine_run" "$work/shots")
"$wine_run" "$program" --page "$page_name" --script "$shots_name" | tee run.log
grep -q "scan: done" run.log || { echo "the scan did not finish"; exit 1; }
read -r filled total < <(sed -n 's/^preview: \([0-9]*\) of \([0-9]*\) probes.*/\1 \2/p' run.log)
if [ -z "${filled:-}" ] || ((filled * 2 < total)); then
  echo "the preview did not fill from the page (${filled:-?} of ${total:-?} probes not white)"
  exit 1
fi
read -r about < <(sed -n 's/^about: \([0-9]*\) pixels.*/\1/p' run.log)
if [ -z "${about:-}" ] || ((about < 20)); then
  echo "the About box shows no connection and model rows (${about:-?} pixels of their values)"
  exit 1
fi
status=0
for n in 0 1; do
  scan=$work/scanbmp$n.bmp
  [ -s "$scan" ] || { echo "scanbmp$n.bmp missing"; status=1; continue; }
  # The area's window after the dialog closed, in hundredths of an inch.
  IFS=, read -r -a f < <(sed -n "s/^ScanParam$n=//p" "$ini" | tr -d '\r')
  left=${f[14]} top=${f[15]} right=${f[16]} bottom=${f[17]}
  size=$(identify -format "%wx%h" "$scan")
  convert "$page" -crop "$(((right - left) * 150 / 100))x$(((bottom - top) * 150 / 100))+$((left * 150 / 100))+$((top * 150 / 100))" \
    +repage -resize "$size!" ref$n.png
  convert "$scan" out$n.png
  psnr=$(compare -metric PSNR ref$n.png out$n.png null: 2>&1 >/dev/null | awk '{print ($1 == "inf") ? 99 : $1 + 0}' || true)
  echo "area $n: window $left,$top-$right,$bottom (1/100 in), $size, PSNR $psnr dB against the page"
  awk -v p="$psnr" 'BEGIN {exit !(p >= 18)}' || { echo "area $n does not match the page"; status=1; }
done
exit $status
