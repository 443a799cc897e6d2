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
user_display=${DISPLAY:-}
source "$root/scripts/runnable-build.sh"
bin=$root/build/$kind/bin out=$root/build/control-center
winpath() { printf 'Z:%s' "${1//\//\\}"; }
scanner() { "$zq_wine_run" "$bin/VirtualScanner.exe" --control "$1" 2>/dev/null | tr -d '\r'; }
stop() {
  "$zq_wine_run" taskkill /im PhotoStudioStandIn.exe >/dev/null 2>&1 || true
  "$zq_wine_run" taskkill /im TextBridgeStandIn.exe >/dev/null 2>&1 || true
  "$zq_wine_run" taskkill /im ZqCenter.exe >/dev/null 2>&1 || true
  sleep 2
  # What did not end on being closed (a message box still open) is ended.
  "$zq_wine_run" taskkill /f /im PhotoStudioStandIn.exe /im TextBridgeStandIn.exe /im ZqCenter.exe >/dev/null 2>&1 || true
  "$zq_wine_run" "$bin/VirtualScanner.exe" --quit >/dev/null 2>&1 || true
  # The stand-ins' registration goes with them: the tests of this build
  # tree expect the programs not installed.
  "$zq_wine_run" reg delete 'HKLM\SOFTWARE\ArcSoft\PhotoBase' /f >/dev/null 2>&1 || true
  "$zq_wine_run" reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\docuedit.exe' /f \
    >/dev/null 2>&1 || true
  wait
  wine_env_stop
}
trap stop EXIT

mkdir -p "$out"
cd "$out"
rm -rf shots ./*.bmp standins.log center.trace
page=$out/page.bmp
"$root/scripts/sample-page.sh" "$page"
{ read -r WINEPATH; read -r installed; } < <(bash "$root/tools/standins/install-center.sh" "$zq_wine_run" "$bin" \
  "$out/apps")
export WINEPATH ZQ_STANDIN_LOG ZQ_CENTER_TRACE
ZQ_STANDIN_LOG=$(winpath "$out/standins.log") ZQ_CENTER_TRACE=$(winpath "$out/center.trace")

if [ -n "$user_display" ]; then
  # The prefix's desktop process runs on the user's display too.
  wineserver -k 2>/dev/null || true
  export DISPLAY=$user_display
  wineserver -p 2>/dev/null || true
fi
"$zq_wine_run" "$bin/VirtualScanner.exe" --page "$(winpath "$page")" >scanner.log 2>&1 &
if [ -n "$user_display" ]; then
  echo "The control center opens on $DISPLAY with the virtual scanner plugged in. Click a key button, or press"
  echo "a key on the scanner: $zq_wine_run $bin/VirtualScanner.exe --control 'press-key 1'"
  echo "(then 'release-key 1'). Images the photo stand-in acquires land in $out."
  "$zq_wine_run" "$installed/ZqCenter.exe"
  exit 0
fi

echo "No display: the control center runs under a virtual X display, its keys are pressed and it is pictured."
mkdir shots
"$zq_wine_run" "$installed/ZqCenter.exe" >center.log 2>&1 &
count() { local n; n=$(grep -c -F -- "$2" "$1" 2>/dev/null || true); echo "${n:-0}"; }
wait_for() {  # file text [count]: at most 3 minutes
  local end=$((SECONDS + 180))
  while [ "$(count "$1" "$2")" -lt "${3:-1}" ]; do
    [ $SECONDS -lt $end ] || { echo "(no \"$2\" within 3 minutes)"; return 1; }
    sleep 0.5
  done
}
shot() { xwd -root -silent | convert xwd:- "shots/$1.png" && echo "  shots/$1.png"; }
press() {  # key
  local before
  before=$(count center.trace "Execute $1 ")
  scanner "press-key $1" >/dev/null
  wait_for center.trace "Execute $1 " $((before + 1)) || true
  scanner "release-key $1" >/dev/null
}
wait_for center.trace "polling..." || true
sleep 1
shot 1-polling
echo "The preview key:"
press 0
wait_for standins.log "PhotoStudio: acquire: source enabled" && wait_for "$installed/scanui.ini" "UIAct=-1" || true
sleep 2
shot 2-preview-key
echo "The scan key, into the open scan dialog:"
press 1
wait_for standins.log "PhotoStudio: image 1:" || true
sleep 1
shot 3-scan-key
convert PhotoStudio-image-1.bmp -resize 25% shots/3-acquired.png 2>/dev/null && echo "  shots/3-acquired.png"
echo "The OCR key:"
"$zq_wine_run" taskkill /im PhotoStudioStandIn.exe >/dev/null 2>&1 || true
wait_for standins.log "PhotoStudio: acquire: source closed" || true
press 2
wait_for standins.log "TextBridge96: dialog closed" || true
sleep 1
shot 4-ocr-key
echo "What the stand-ins received:"
sed 's/^/  /' standins.log
echo "Pictures in $out/shots: $(cd shots && echo *.png); images: $(ls ./*.bmp 2>/dev/null | grep -v page.bmp | tr '\n' ' ')"
