#!/usr/bin/env bash
# control-center.sh: builds the Windows binaries the machine can run, puts a
# sample letter page on the glass of the virtual scanner and runs the control
# center ZqCenter.exe with the scanner plugged in, installed beside the TWAIN
# source, with stand-ins of the photo and OCR programs registered. A key
# pressed on the scanner (VirtualScanner.exe --control "press-key N", then
# "release-key N") or a click on a key button runs the key's action: the
# preview and scan keys start the photo stand-in, which acquires through the
# source's scan dialog and writes the images to build/control-center/.
# With a display (DISPLAY set) it opens there until it is closed; without one
# it runs under a virtual X display, presses the preview, scan and OCR keys
# on the scanner and pictures the screen into build/control-center/shots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/runnable-build.sh"
bin=$root/build/$kind/bin out=$root/build/control-center run=$zq_wine_run
source "$root/tools/standins/center-keys.sh"
stop() {
  center_stop
  wine_env_stop
}
trap stop EXIT

mkdir -p "$out"
cd "$out"
rm -rf shots ./*.bmp standins.log center.trace
page=$out/page.bmp
"$root/scripts/sample-page.sh" "$page"
{ read -r WINEPATH; read -r installed; } < <(bash "$root/tools/standins/install-center.sh" "$run" "$bin" \
  "$out/apps")
export WINEPATH ZQ_STANDIN_LOG ZQ_CENTER_TRACE
ZQ_STANDIN_LOG=$(winpath "$out/standins.log") ZQ_CENTER_TRACE=$(winpath "$out/center.trace")

if use_user_display; then on_display=1; else on_display=; fi
"$run" "$bin/VirtualScanner.exe" --page "$(winpath "$page")" >scanner.log 2>&1 &
if [ -n "$on_display" ]; then
  echo "The control center opens on $DISPLAY with the virtual scanner plugged in. Click a key button, or press"
  echo "a key on the scanner: $run $bin/VirtualScanner.exe --control 'press-key 1'"
  echo "(then 'release-key 1'). Images the photo stand-in acquires land in $out."
  "$run" "$installed/ZqCenter.exe"
  exit 0
fi

echo "No display: the control center runs under a virtual X display, its keys are pressed and it is pictured."
mkdir shots
"$run" "$installed/ZqCenter.exe" >center.log 2>&1 &
shot() { xwd -root -silent | convert xwd:- "shots/$1.png" && echo "  shots/$1.png"; }
wait_for center.trace "polling..." || true
sleep 1
shot 1-polling
echo "The preview key:"
press 0 || true
wait_for standins.log "PhotoStudio: acquire: source enabled" && wait_for "$installed/scanui.ini" "UIAct=-1" || true
sleep 2
shot 2-preview-key
echo "The scan key, into the open scan dialog:"
press 1 || true
wait_for standins.log "PhotoStudio: image 1:" || true
sleep 1
shot 3-scan-key
convert PhotoStudio-image-1.bmp -resize 25% shots/3-acquired.png 2>/dev/null && echo "  shots/3-acquired.png"
echo "The OCR key:"
"$run" taskkill /im PhotoStudioStandIn.exe >/dev/null 2>&1 || true
wait_for standins.log "PhotoStudio: acquire: source closed" || true
press 2 || true
wait_for standins.log "TextBridge96: dialog closed" || true
sleep 1
shot 4-ocr-key
echo "What the stand-ins received:"
sed 's/^/  /' standins.log
echo "Pictures in $out/shots: $(cd shots && echo *.png); images: $(ls ./*.bmp 2>/dev/null | grep -v page.bmp | tr '\n' ' ')"
