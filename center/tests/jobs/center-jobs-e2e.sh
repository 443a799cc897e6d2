#!/usr/bin/env bash
# center-jobs-e2e.sh WINE_RUN JOB_TOOL MAPI32_DLL NETSCAPE_EXE WORKDIR
# The control center's copy, fax and e-mail jobs end to end: the page on the
# virtual scanner's glass is scanned through the driver and printed through
# Wine's spooler into the CUPS PDF printer, whose PDF must show the page at
# the size it was scanned; e-mail hands the scanned files to a recording
# MAPI32.DLL in the prefix's system folder and to a Netscape stand-in.
set -euo pipefail
run=$(realpath "$1") tool=$(realpath "$2") mapi=$(realpath "$3") netscape=$(realpath "$4") work=$(realpath -m "$5")
root=$(cd "$(dirname "$0")/../../.." && pwd)
prefix=$(sed -n 's/^export WINEPREFIX="\(.*\)"$/\1/p' "$run")
mkdir -p "$work"
cd "$work"
pdfs=$(bash "$root/scripts/cups-pdf-printer.sh")

failed=0
check() {  # what ok
  if [ "$2" = 1 ]; then echo "ok   $1"; else failed=$((failed + 1)); echo "FAIL $1"; fi
}
winpath() { "$root/scripts/wine-path.sh" "$run" "$1"; }
unixpath() { "$root/scripts/wine-path.sh" -u "$run" "$1"; }
job() {  # kind answers: runs the job tool, its output in job.log
  "$run" "$tool" "$1" jobs.ini page.bmp "${2:-}" 2>/dev/null | tr -d '\r' >job.log || true
  sed 's/^/     | /' job.log
}
ini() { printf '[ControlCenter]\nPrinterDriver=zqpdf\nFaxDriver=ZqPdf\nEmaiIndex=%s\nWaitForPrinter=0\n' "$1" >jobs.ini; }
# The PDF files that appeared since the mark, oldest first, waiting for the
# first of them up to 60 s (CUPS converts after the spooler hands the job on).
new_pdfs() {  # mark-file
  for _ in $(seq 600); do
    [ -n "$(find "$pdfs" -name '*.pdf' -newer "$1" -size +0)" ] && break
    sleep 0.1
  done
  sleep 1
  find "$pdfs" -name '*.pdf' -newer "$1" -size +0 -printf '%T@ %p\n' | sort -n | cut -d' ' -f2-
}

# Scan files of earlier runs would count as left by these jobs.
temp=$(unixpath "$("$run" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')")
[ -d "$temp" ] && rm -f "$temp"/zqv* "$temp/QvoSend.lst"

# The page on the glass: letter size at 300 dpi, a black block 2 x 3 inches
# at 2, 3 inches and a red block lower right, on white.
convert -size 2550x3300 xc:white -fill black -draw 'rectangle 600,900 1199,1799' \
  -fill red -draw 'rectangle 1700,2200 2099,2799' -density 300 -units PixelsPerInch -type TrueColor BMP3:page.bmp

# Copy: one page in one PDF. The PDF page, at 100 dpi, shows the black block
# 2 x 3 inches large (the page prints at the size it was scanned), at the
# height it lies on the glass (the scan starts at the printer's top offset)
# and centred as the glass is on the paper.
ini 0
touch mark
job copy
mapfile -t made < <(new_pdfs mark)
check "copy: one PDF (${#made[@]})" "$([ ${#made[@]} = 1 ] && echo 1 || echo 0)"
if [ ${#made[@]} = 1 ]; then
  pages=$(pdfinfo "${made[0]}" | sed -n 's/^Pages: *//p')
  check "copy: one page ($pages)" "$([ "$pages" = 1 ] && echo 1 || echo 0)"
  pdftoppm -r 100 -singlefile -png "${made[0]}" copy
  paper_w=$(identify -format '%w' copy.png)
  read -r bw bh bx by < <(convert copy.png -colorspace Gray -threshold 15% -negate -trim -format '%w %h %X %Y' info: |
    tr -d '+') || true  # info: ends without a line end
  ex=$(( 200 + (paper_w - 850) / 2 ))
  echo "     black block in the PDF: ${bw}x${bh} at $bx,$by (paper $paper_w px wide); expected 200x300 at $ex,300"
  near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN {d = a - b; if (d < 0) d = -d; print (d <= t) ? 1 : 0}'; }
  check "copy: block size ${bw}x${bh}" "$(( $(near "$bw" 200 4) & $(near "$bh" 300 4) ))"
  check "copy: block place $bx,$by" "$(( $(near "$bx" "$ex" 6) & $(near "$by" 300 6) ))"
  red=$(convert copy.png -crop 30x30+$(( ex - 200 + 585 ))+835 -format '%[fx:mean.r*255] %[fx:mean.g*255]' info:)
  check "copy: the red block is red ($red)" "$(echo "$red" | awk '{print ($1 > 150 && $2 < 100) ? 1 : 0}')"
fi
check "copy: the spooler lists the PDF printer on its CUPS port, chosen by its stored name in any case" \
  "$(grep -q '^printer ZqPdf port .*ZqPdf' job.log && grep -qx 'chosen printer ZqPdf' job.log && echo 1 || echo 0)"
check "copy: no scan file left" "$(grep -q '^left' job.log && echo 0 || echo 1)"

# Fax: two pages asked for, two pages in one PDF; cancelled: nothing printed.
touch mark
job fax ap
mapfile -t made < <(new_pdfs mark)
pages=$([ ${#made[@]} = 1 ] && pdfinfo "${made[0]}" | sed -n 's/^Pages: *//p' || echo "${#made[@]} files")
check "fax: two next-page answers, one PDF of 2 pages ($pages)" "$([ "$pages" = 2 ] && echo 1 || echo 0)"
# Fax of three pages whose second cannot be read: it is reported and
# skipped, the other two print.
touch mark
job fax adp
mapfile -t made < <(new_pdfs mark)
pages=$([ ${#made[@]} = 1 ] && pdfinfo "${made[0]}" | sed -n 's/^Pages: *//p' || echo "${#made[@]} files")
check "fax, second of three pages damaged: one PDF of the other 2 pages ($pages)" \
  "$([ "$pages" = 2 ] && grep -q '^damaged zqv' job.log && echo 1 || echo 0)"
if [ "$pages" = 2 ]; then
  for page in 1 2; do
    pdftoppm -r 20 -f $page -l $page -singlefile -png "${made[0]}" skipped
    mean=$(convert skipped.png -colorspace Gray -format '%[fx:mean]' info:)
    check "fax, second of three pages damaged: PDF page $page shows the scan (mean $mean)" \
      "$(awk -v m="$mean" 'BEGIN {print (m < 0.98) ? 1 : 0}')"
  done
fi
check "fax, second of three pages damaged: reported" \
  "$(grep -qx 'warning ReadSection error' job.log && echo 1 || echo 0)"
check "fax, second of three pages damaged: no scan file left" "$(grep -q '^left' job.log && echo 0 || echo 1)"
touch mark
job fax ac
sleep 5
check "fax cancelled: no PDF" "$([ -z "$(find "$pdfs" -name '*.pdf' -newer mark)" ] && echo 1 || echo 0)"
check "fax cancelled: no scan file left" "$(grep -q '^left' job.log && echo 0 || echo 1)"

# E-mail through Simple MAPI: our recording MAPI32.DLL in the system folder,
# in place of Wine's file rather than written into it (other prefixes may
# share that file).
system=$prefix/drive_c/windows/system32
cp --remove-destination "$mapi" "$system/mapi32.dll"
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;mapi32=n"
ZQ_MAPI_RECORD=$(winpath "$work/mapi.txt")
export ZQ_MAPI_RECORD
rm -f mapi.txt
ini 0
job mail ap
paths=$(sed -n 's/^paths //p' mapi.txt 2>/dev/null | tr -d '\r')
IFS=';' read -r -a sent <<<"$paths"
check "mail: two paths joined by ';' ($paths)" "$([ ${#sent[@]} = 2 ] && [[ $paths != *';' ]] && echo 1 || echo 0)"
check "mail: delimiter ';', no names" "$(grep -qx 'delimiter ;' mapi.txt && grep -qx 'names ' mapi.txt && echo 1 || echo 0)"
for i in 0 1; do
  file=$(unixpath "${sent[$i]:-none}")
  listed=$(sed -n "s/^temp$i=//p" jobs.ini | tr -d '\r')
  check "mail: page $i is a BMP of the scan, listed in TempFile" \
    "$([ "$listed" = "${sent[$i]:-}" ] && identify "$file" >/dev/null 2>&1 && echo 1 || echo 0)"
done
check "mail: no unique .tmp name left" "$(grep -q '^left.*\.tmp$' job.log && echo 0 || echo 1)"
# A failed send is reported; the next job deletes the last job's pages.
export ZQ_MAPI_RESULT=3
job mail p
check "mail: a failed send is reported" "$(grep -q '^warning Starten von Microsoft Exchange' job.log && echo 1 || echo 0)"
unset ZQ_MAPI_RESULT
for page in "${sent[@]}"; do
  page_file=$(unixpath "$page")
  check "mail: the next job deleted $page" "$([ ! -e "$page_file" ] && echo 1 || echo 0)"
done

# E-mail through the Netscape program (a stand-in in a folder with a blank),
# found through its App Paths entry, which carries quotes.
folder="$prefix/drive_c/Program Files/Netscape Stand In"
mkdir -p "$folder"
cp "$netscape" "$folder/netscape.exe"
"$run" reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\Netscape.exe' /ve /t REG_SZ \
  /d '"C:\Program Files\Netscape Stand In\netscape.exe"' /f >/dev/null 2>&1
ZQ_NETSCAPE_RECORD=$(winpath "$work/netscape.txt")
export ZQ_NETSCAPE_RECORD
rm -f netscape.txt
ini 1
job mail ap
for _ in $(seq 100); do grep -q '^end' netscape.txt 2>/dev/null && break; sleep 0.1; done
command=$(sed -n 's/^command //p' netscape.txt 2>/dev/null | tr -d '\r')
list=$(winpath "$(dirname "$(unixpath "$(sed -n 's/^temp0=//p' jobs.ini | tr -d '\r')")")/QvoSend.lst")
echo "     command line: $command"
check "netscape: the command line ends in ' -compose @' and the list file" \
  "$([[ $command == *" -compose @$list" ]] && echo 1 || echo 0)"
listed=$(sed -n '/^list /,/^end$/p' netscape.txt | sed '1s/^list //; $d' | tr -d '\r' | paste -sd';')
check "netscape: the list names the two pages ($listed)" \
  "$([ "$listed" = "$(sed -n 's/^temp[01]=//p' jobs.ini | tr -d '\r' | paste -sd';')" ] && echo 1 || echo 0)"

echo "$failed failed"
[ "$failed" = 0 ]
