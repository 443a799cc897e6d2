#!/usr/bin/env bash
# cups-pdf-printer.sh: the PDF printer of the printing tests. Starts the CUPS
# scheduler when it is not running and adds the printer "ZqPdf" (CUPS-PDF,
# every job a PDF file in /var/spool/cups-pdf/zq) when it is missing. Runs as
# root; safe to run again. Prints the folder that receives the PDF files.
set -euo pipefail
printer=ZqPdf
out=/var/spool/cups-pdf/zq
# Build trees set up side by side share the scheduler: one at a time. The
# lock lies in /tmp, which every machine has (unlike /run/lock).
lock=/tmp/zq-cups-pdf-printer.lock
[ -e "$lock" ] || : >>"$lock"
exec 9<"$lock"
flock 9
mkdir -p "$out"
chmod 1777 "$out"
# Every job to one folder, whoever prints it.
conf=/etc/cups/cups-pdf.conf
if ! grep -qx "Out $out" "$conf"; then
  sed -i '/^Out /d; /^AnonDirName /d' "$conf"
  printf 'Out %s\nAnonDirName %s\n' "$out" "$out" >>"$conf"
fi
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  cupsd 9>&-  # the scheduler outlives this script and must not hold its lock
  for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.1
  done
fi
if ! lpstat -p "$printer" >/dev/null 2>&1; then
  lpadmin -p "$printer" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
fi
cupsenable "$printer"
cupsaccept "$printer"
echo "$out"
