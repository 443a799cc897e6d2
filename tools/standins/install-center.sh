#!/usr/bin/env bash
# install-center.sh WINE_RUN BIN APPS
# Installs the control center where the prefix's TWAIN source lies: ZqCenter.exe
# with its help file and libraries beside ZqTW32.ds (installed as sane.ds by
# tools/install-twain-source.sh), so that both share one scanui.ini, the one
# the source's dialog reads its control-center action from. The control
# center starts afresh with polling on. The photo and OCR stand-ins are
# copied into the folder APPS and registered where the control center looks
# for the real programs. Prints what install-twain-source.sh prints: the
# folder as Wine names it (for WINEPATH), then its path on this machine.
set -euo pipefail
run=$(realpath "$1") bin=$(realpath "$2") apps=$(realpath -m "$3")
root=$(cd "$(dirname "$(realpath "$0")")/../.." && pwd)
winpath() { printf 'Z:%s' "${1//\//\\}"; }
{ read -r wine_folder; read -r installed; } < <(bash "$root/tools/install-twain-source.sh" "$run" "$bin")
for file in ZqCenter.exe ZqCenter.chm ZqPoll.dll NimboStr.dll NimboOem.dll; do cp "$bin/$file" "$installed/"; done
rm -f "$installed/scanui.ini" "$installed/ZqCenter.ini"
printf '[ControlCenter]\r\nEnablePolling=1\r\nNoMoreSppMsg=1\r\n' >"$installed/ZqCenter.ini"
mkdir -p "$apps"
cp "$bin/PhotoStudioStandIn.exe" "$bin/TextBridgeStandIn.exe" "$apps/"
"$run" reg add 'HKLM\SOFTWARE\ArcSoft\PhotoBase\StandIn\App1' /v AppPathName \
  /d "$(winpath "$apps/PhotoStudioStandIn.exe")" /f >/dev/null 2>&1
"$run" reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\docuedit.exe' /ve \
  /d "$(winpath "$apps/TextBridgeStandIn.exe")" /f >/dev/null 2>&1
echo "$wine_folder"
echo "$installed"
