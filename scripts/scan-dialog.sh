#!/usr/bin/env bash
# scan-dialog.sh [standard|skinned]: builds the Windows binaries the machine
# can run, puts a sample letter page on the glass of the virtual scanner and
# opens the scan dialog of zqui32.dll on its own (EXE_ShowScanDlg, through
# ShowScanDlg.exe) in the standard (default) or skinned look. With a display
# (DISPLAY set) the dialog opens there until it is closed; without one it runs
# under a virtual X display, is worked through (menus, preview, scan of its
# areas) and its pictures are written to build/scan-dialog/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
look=${1:-standard}
if [[ $look != standard && $look != skinned ]]; then
  echo "usage: scan-dialog.sh [standard|skinned]" >&2
  exit 2
fi
source "$root/scripts/runnable-build.sh"
trap wine_env_stop EXIT

out=$root/build/scan-dialog
mkdir -p "$out"
page=$out/page.bmp
"$root/scripts/sample-page.sh" "$page"
page_name=$(zq_winepath "$page")
cd "$out"
if use_user_display; then
  echo "The scan dialog opens on $DISPLAY with the virtual scanner plugged in; scans go to $out."
  "$zq_wine_run" "$root/build/$kind/bin/ShowScanDlg.exe" --page "$page_name" --look "$look"
else
  echo "No display: the scan dialog runs under a virtual X display and is pictured."
  rm -rf shots scanbmp*.bmp && mkdir shots
  # Worked through from scan areas of its own, the user's settings untouched.
  "$root/scripts/scan-dialog-folder.sh" "$root/build/$kind/bin" "$out/app"
  shots_name=$(zq_winepath "$out/shots")
  "$zq_wine_run" "$out/app/ShowScanDlg.exe" --page "$page_name" --look "$look" --script "$shots_name"
  for picture in shots/*.bmp; do convert "$picture" "${picture%.bmp}.png" && rm "$picture"; done
  echo "Pictures in $out/shots: $(cd shots && echo *.png)"
fi
echo "Scanned areas: $(ls scanbmp*.bmp 2>/dev/null | tr '\n' ' ')"
