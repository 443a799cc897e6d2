#!/usr/bin/env bash
# screenshots.sh [win|win64]: builds the Windows binaries (default win64) and
# writes PNG pictures of every window of the scan user interface, in the
# standard and the skinned look, of the key poller's debug window polling the
# virtual scanner, and of the control center's main dialog in both layouts and
# each polling state and its help viewer at both dialogs' topics, into
# build/screenshots/, shown on the virtual X display under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-win64}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$kind"
out=$root/build/screenshots
rm -rf "$out"
mkdir -p "$out"
source "$root/scripts/wine-env.sh" "$root/build/$kind"
trap wine_env_stop EXIT
for look in standard skinned; do
  bmp=$root/build/$kind/screenshots/$look
  rm -rf "$bmp"
  mkdir -p "$bmp"
  bmp_name=$(zq_winepath "$bmp")
  (cd "$root/build/$kind/bin" && "$zq_wine_run" scanui_screens.exe "$bmp_name" "$look")
  for picture in "$bmp"/*.bmp; do
    convert "$picture" "$out/$look-$(basename "${picture%.bmp}").png"
  done
done
# The key poller's debug window; the control center's main dialog, its scan
# jobs' waiting and next-page dialogs, its settings dialog (each page, both
# layouts) and its debug dialog with the key zones and the event list.
for program in keypoll_screens center_screens center_job_screens center_page_screens; do
  bmp=$root/build/$kind/screenshots/$program
  rm -rf "$bmp"
  mkdir -p "$bmp"
  bmp_name=$(zq_winepath "$bmp")
  (cd "$root/build/$kind/bin" && "$zq_wine_run" $program.exe "$bmp_name")
  for picture in "$bmp"/*.bmp; do
    convert "$picture" "$out/$(basename "${picture%.bmp}").png"
  done
done
# The scan dialog on its own, both looks, without and with the virtual scanner
# (a page on its glass): its popup menus, a preview, a scan with the progress
# window and the About box with the scanner's rows. It runs from a folder of
# its own each time, so each run starts from the library's scan areas.
shots=$root/build/$kind/screenshots/scan-dialog
rm -rf "$shots"
mkdir -p "$shots"
shots_name=$(zq_winepath "$shots")
convert -size 1275x1650 -seed 11 plasma:gold-navy -blur 0x2 -fill white -draw "rectangle 100,100 1175,300" \
  -fill black -draw "rectangle 150,150 400,250" -fill red -draw "circle 800,900 900,900" \
  -density 150 -units PixelsPerInch -type TrueColor BMP3:"$shots/page.bmp"
page_name=$(zq_winepath "$shots/page.bmp")
for look in standard skinned; do
  for page in "" "$page_name"; do
    "$root/scripts/scan-dialog-folder.sh" "$root/build/$kind/bin" "$shots/app"
    (cd "$shots" && "$zq_wine_run" "$shots/app/ShowScanDlg.exe" --look $look ${page:+--page "$page"} \
      --script "$shots_name")
  done
done
for picture in "$shots"/dialog-*.bmp "$shots"/menu-*.bmp "$shots"/about-*.bmp; do
  convert "$picture" "$out/scan-$(basename "${picture%.bmp}").png"
done
echo "pictures in $out:"
ls "$out"
