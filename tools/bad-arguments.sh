#!/usr/bin/env bash
# bad-arguments.sh WINE_RUN BIN WORKDIR: the tools given a path that cannot
# serve (empty, missing, not a BMP the scanner takes, a folder that does not
# exist) exit non-zero at once with a message naming the argument, instead of
# starting a window, a scan or a wait that cannot finish.
set -euo pipefail
run=$(realpath "$1") bin=$(realpath "$2") work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work/folder"
cd "$work"
convert -size 150x100 xc:white -density 150 -units PixelsPerInch -type TrueColor BMP3:page.bmp
echo "not a picture" >text.bmp
convert -size 150x100 xc:white -density 150 -units PixelsPerInch -type Palette BMP3:palette.bmp

# tool|the argument the message names|the arguments (an empty field is an empty argument)
cases=(
  "ShowScanDlg|--page|--page||--script|folder"
  "ShowScanDlg|--page|--page|missing.bmp|--script|folder"
  "ShowScanDlg|--page|--page|text.bmp"
  "ShowScanDlg|--page|--page|folder"
  "ShowScanDlg|--page|--script|folder|--page"
  "ShowScanDlg|--script|--page|page.bmp|--script|"
  "ShowScanDlg|--script|--page|page.bmp|--script|Z:\\no\\such\\folder"
  "ScanToFile|PAGE.bmp||out.bmp"
  "ScanToFile|PAGE.bmp|missing.bmp|out.bmp"
  "ScanToFile|PAGE.bmp|palette.bmp|out.bmp"
  "ScanToFile|OUT.bmp|page.bmp|"
  "ScanToFile|OUT.bmp|page.bmp|no-such-folder\\out.bmp"
  "TwainAcquire|--page|--source|any|--page|"
  "TwainAcquire|--page|--source|any|--page|Z:\\no\\such\\page.bmp"
  "TwainAcquire|--page|--source|any|--page|text.bmp"
  "TwainAcquire|--out|--source|any|--page|page.bmp|--out|no-such-folder\\image"
  "VirtualScanner|--page|--page|"
  "VirtualScanner|--page|--page|missing.bmp"
  "VirtualScanner|--page|--page|palette.bmp"
)
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$entry|"
  tool=${fields[0]} argument=${fields[1]}
  args=("${fields[@]:2}")
  shown=$(printf ' "%s"' "${args[@]}")
  start=$(date +%s%N)
  rc=0
  timeout -k 2 20 "$run" "$bin/$tool.exe" "${args[@]}" >out.log 2>&1 </dev/null || rc=$?
  took=$((($(date +%s%N) - start) / 1000000))
  message=$(tr -d '\r' <out.log | head -1)
  if [ $rc = 124 ] || [ $rc = 137 ]; then
    verdict="FAIL still running after 20 s"
  elif [ $rc = 0 ]; then
    verdict="FAIL exit 0"
  elif ! grep -qF -- "$argument" out.log; then
    verdict="FAIL the message does not name $argument"
  else
    verdict=ok
  fi
  [ "$verdict" = ok ] || failed=$((failed + 1))
  printf '%-4s %s%s: exit %d in %d ms: %s\n' "${verdict%% *}" "$tool" "$shown" "$rc" "$took" "$message"
  [ "$verdict" = ok ] || echo "     ${verdict#FAIL }"
done
# A tool that did start the virtual scanner must not leave it serving.
"$run" "$bin/VirtualScanner.exe" --quit >/dev/null 2>&1 || true
echo "$failed of ${#cases[@]} failed"
[ $failed = 0 ]
