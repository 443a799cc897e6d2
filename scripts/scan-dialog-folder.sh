#!/usr/bin/env bash
# scan-dialog-folder.sh BIN DIR: a folder of its own for a worked-through run
# of the stand-alone scan dialog: ShowScanDlg.exe, the virtual scanner and
# the libraries and settings of the build's output folder BIN, without the
# dialog's own settings (scanui.ini) and kept preview. The dialog starts from
# the library's scan areas each time, and what it stores stays in DIR.
set -euo pipefail
bin=$1 dir=$2
rm -rf "$dir"
mkdir -p "$dir"
for file in ShowScanDlg.exe VirtualScanner.exe zqui32.dll ZqDrv32.dll Duma.dll Duma32.dll ZqRes32g.dll zqoem32.dll \
  ZqStr32.dll ZqTW32.ds "$bin"/*.ini; do
  cp "$bin/$(basename "$file")" "$dir/"
done
rm -f "$dir/scanui.ini"
