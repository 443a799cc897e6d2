#!/usr/bin/env bash
# twain-acquire-e2e.sh WINE_RUN TWAINACQUIRE WORKDIR testui|scanner|closes|faults [keeps|unloads]
# TwainAcquire takes images through Wine's source manager from ZqTW32.ds,
# installed as the prefix's sane.ds with its libraries beside it, without the
# source's dialog, by the native, memory and file transfers in colour, gray
# and black and white; in colour its window procedure calls the source in the
# middle of each transfer, and those calls must be refused. Road testui: the tests' own scan user interface
# library, whose image is known byte by byte, stands in for zqui32.dll; every
# pixel must be as it made it. Road scanner: zqui32.dll scans the page on
# the virtual scanner's glass, and the image must match the page. Road
# closes: the application closes the source while the source's code runs
# below the close, closes its dialog, and opens the source twice. Road
# faults: zqui32.dll with the dialog, each first acquisition meeting a fault
# of the scanner (at the end). The last argument names the kind of source
# manager the application acts as: Wine's, which keeps a closed source
# loaded (the default), or one that unloads a source inside its close.
set -euo pipefail
run=$(realpath "$1") tool=$(realpath "$2") work=$(realpath -m "$3") road=$4 manager=${5:-keeps}
bin=$(dirname "$tool") here=$(dirname "$(realpath "$0")")
source "$here/scanner-reference.sh"
mkdir -p "$work"
cd "$work"
rm -f ./*.bmp

# The edition's version, as zqoem.ini beside the OEM library gives it, added
# to the output folder's settings. Two scan areas marked in the dialog's
# settings at 150 dpi, by their places in the preview (about 17 pixels an
# inch): the page's upper left inch by half an inch in colour and the inch
# square below and right of it in gray (true gray, channel 0). The dialog works out each window
# from its place and keeps it in its settings.
mkdir -p settings
{ cat "$bin/zqoem.ini" 2>/dev/null || true; printf '[version]\r\nver=V2.10\r\n'; } >settings/zqoem.ini
area() {  # n mode x y width height [dpi]
  printf 'ScanParam%d=1,1,1,0,%d,%d,10,130,140,100,0,0,128,0,0,0,100,100\r\n' "$1" "$2" "${7:-150}"
  printf 'ScanPost%d=1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n' "$1"
  printf 'RectXOffset%d=%d\r\nRectYOffset%d=%d\r\nRectWidth%d=%d\r\nRectHeight%d=%d\r\n' "$1" "$3" "$1" "$4" \
    "$1" "$5" "$1" "$6"
}
{ printf '[scan_rect]\r\nRectCount=2\r\nActiveRect=0\r\nRectZoom=1\r\n'
  area 0 0 0 0 17 8
  area 1 1 17 8 17 17; } >settings/scanui.ini
folders=("$bin" settings)
[ "$road" = testui ] && folders+=("$bin/twain_fakeui")
scanning=$([ "$road" = testui ] && echo 0 || echo 1)
{ read -r WINEPATH; read -r installed; } < <(bash "$here/install-twain-source.sh" "$run" "${folders[@]}")
[ -f "$installed/sane.ds" ] || { echo "FAIL the source was not installed"; exit 1; }
export WINEPATH
# The application runs from a folder of its own (with the virtual scanner's
# server, which it starts), so every library comes from the source's folder.
mkdir -p app
cp "$tool" "$bin/VirtualScanner.exe" app/
tool=$work/app/$(basename "$tool")

acquire() {  # log arguments...: a run that hangs is ended after two minutes
  local log=$1
  shift
  timeout -k 5 120 "$run" "$tool" --manager "$manager" "$@" >"$log" 2>&1 || { echo "(exit $?)" >>"$log"; return 1; }
}

# The source manager lists our source: the OEM product name, of Torvane,
# version 2.10.
if acquire list.log --list; then
  source_name=$(sed -n 's/^source "\(.*\)" of Torvane .*, version 2\.10\r*$/\1/p' list.log | head -1)
else
  source_name=
fi
check "the manager lists the source ($(tr '\r\n' '  ' <list.log))" "$([ -n "$source_name" ] && echo 1 || echo 0)"
[ -n "$source_name" ] || { echo "$passed passed, $failed failed"; exit 1; }
echo "source: $source_name"

# Road testui: line y (top-down) of the test library's 50 x 30 image holds
# the byte 7 y + 1 in every place; 1-bit pixels are its bits, high bit first
# (0 black, 1 white).
testui_differences() {  # out.bmp pixel
  convert "$1" -depth 8 rgb:- | od -An -tu1 -v | awk -v w=50 -v bw="$([ "$2" = bw ] && echo 1 || echo 0)" '
    { for (i = 1; i <= NF; i++) { p = int(n / 3); x = p % w; y = int(p / w); b = (7 * y + 1) % 256
        want = bw ? (int(b / 2 ^ (7 - x % 8)) % 2) * 255 : b
        bad += ($i != want); n++ } }
    END { print (n == 50 * 30 * 3) ? bad : "size " n / 3 }'
}

# Road scanner: the page of the driver's end-to-end check (2 x 1.5 inches of
# smooth colour) at 150 dpi, compared as there: the page point-sampled to
# the scanner's kept pixels and lines, scaled by the calibration's white
# targets, the columns left of the calibrated strip left out.
dpi=150 width_in=2 height_in=1.5
if [ "$scanning" = 1 ]; then
  scanner_page page.bmp
  read_calibration "$bin/ZQScan6000.ini"
  w=$(kept $((600 * 2)) "$dpi") h=$(kept 900 "$dpi")
  first=$(first_calibrated "$dpi")
  reference page.bmp "$w" "$h" ref-rgb.png
  convert ref-rgb.png -grayscale Rec601Luma ref-gray.png
  convert ref-gray.png -threshold 50% ref-bw.png
fi
# The image of the page's part at pixel (x, y), aw x ah pixels large (line
# art cut to whole bytes). Thresholds as the driver's check measured them
# for raw scans: colour and gray 40 dB; line art at most 1 % of the pixels
# on the other side.
scanner_match() {  # out.bmp pixel x y aw ah: "value ok"
  local file=$1 pixel=$2 x=$3 y=$4 aw=$5 ah=$6
  [ "$pixel" = bw ] && aw=$((aw - aw % 8))
  local size cut=$((first > x ? first - x : 0))
  size=$(identify -format '%w %h' "$file" 2>/dev/null || echo unreadable)
  [ "$size" = "$aw $ah" ] || { echo "size:$size/${aw}x$ah 0"; return; }
  convert "$file" -crop "+$cut+0" +repage out.png
  convert "ref-$pixel.png" -crop "$((aw - cut))x$ah+$((x + cut))+$y" +repage ref.png
  [ "$pixel" = gray ] && convert out.png -colorspace Gray out.png
  if [ "$pixel" = bw ]; then
    local differ
    differ=$(compare -metric AE ref.png out.png null: 2>&1 >/dev/null || true)
    [[ $differ =~ ^[0-9.e+]+$ ]] || differ=$((aw * ah))
    awk -v d="$differ" -v n=$(((aw - cut) * ah)) 'BEGIN {v = d / n; printf "%.4f %d\n", v, (v <= 0.01)}'
  else
    awk -v v="$(psnr ref.png out.png)" 'BEGIN {printf "%.1f %d\n", v, (v >= 40)}'
  fi
}

scan_args=()
[ "$road" = scanner ] && scan_args=(--page page.bmp --dpi "$dpi" --frame "0,0,$width_in,$height_in")
for transfer in native memory file; do
  case $road in faults | closes) break ;; esac
  for pixel in rgb gray bw; do
    name="$transfer transfer, $pixel"
    out=$transfer-$pixel
    nested=()
    [ "$pixel" = rgb ] && nested=(--nested)
    if ! acquire "$out.log" --source "$source_name" --transfer "$transfer" --pixel "$pixel" --out "$out" \
      "${nested[@]}" "${scan_args[@]}"; then
      check "$name: acquire ($(tr '\r\n' '  ' <"$out.log"))" 0
      continue
    fi
    if [ ! -f "$out-1.bmp" ] || [ -f "$out-2.bmp" ]; then
      check "$name: one image ($(ls "$out"-*.bmp 2>/dev/null | tr '\n' ' '))" 0
      continue
    fi
    if [ "$road" = testui ]; then
      bad=$(testui_differences "$out-1.bmp" "$pixel")
      echo "$name: $bad pixels differ"
      check "$name: $bad pixels differ" "$([ "$bad" = 0 ] && echo 1 || echo 0)"
    else
      read -r value ok < <(scanner_match "$out-1.bmp" "$pixel" 0 0 "$w" "$h")
      echo "$name: $value"
      check "$name: match $value" "$ok"
    fi
  done
done
# The image of area n, against the page at the window the dialog kept for
# it: its size that of the window at the area's resolution (150 dpi unless
# given; within 2 pixels), its pixels those of the page there. A window edge
# in hundredths of an inch falls between the scanner's pixels, so the best of
# the places one pixel around counts, and the bound is 35 dB.
area_match() {  # out.bmp pixel n [dpi]: "value ok"
  local l t r b iw ih best=0 d=${4:-150}
  local page_ref=ref-$2.png page_w=$w page_h=$h
  [ "$d" = 150 ] || page_ref=ref$d-$2.png page_w=$(kept 1200 "$d") page_h=$(kept 900 "$d")
  IFS=, read -r l t r b < <(sed -n "s/^ScanParam$3=//p" "$installed/scanui.ini" | tr -d '\r' | cut -d, -f15-18)
  read -r iw ih < <(identify -format '%w %h\n' "$1" 2>/dev/null || echo 0 0)
  # Hundredths of an inch to pixels, the places rounded, the extents cut.
  local x0=$(((l * d + 50) / 100)) y0=$(((t * d + 50) / 100)) ew=$(((r - l) * d / 100)) eh=$(((b - t) * d / 100))
  if [ $((iw - ew)) -gt 2 ] || [ $((ew - iw)) -gt 2 ] || [ $((ih - eh)) -gt 2 ] || [ $((eh - ih)) -gt 2 ]; then
    echo "size:${iw}x$ih/${ew}x$eh 0"
    return
  fi
  convert "$1" out.png
  [ "$2" = gray ] && convert out.png -colorspace Gray out.png
  for dy in -1 0 1; do
    for dx in -1 0 1; do
      local x=$((x0 + dx)) y=$((y0 + dy))
      [ $x -ge 0 ] && [ $y -ge 0 ] && [ $((x + iw)) -le "$page_w" ] && [ $((y + ih)) -le "$page_h" ] || continue
      convert "$page_ref" -crop "${iw}x$ih+$x+$y" +repage ref.png
      best=$(awk -v v="$(psnr ref.png out.png)" -v b="$best" 'BEGIN {print (v > b) ? v : b}')
    done
  done
  awk -v v="$best" 'BEGIN {printf "%.1f %d\n", v, (v >= 35)}'
}

# With the dialog: the application enables the source with its user
# interface, presses Scan and receives one image for each marked area; then
# presses Scan again in the same dialog and receives them again.
if [ "$road" = scanner ]; then
  for transfer in native memory file; do
    name="dialog, $transfer transfer"
    out=dialog-$transfer
    if ! acquire "$out.log" --source "$source_name" --ui --press 2030 --rounds 2 --transfer "$transfer" \
      --out "$out" --page page.bmp; then
      check "$name: acquire ($(tr '\r\n' '  ' <"$out.log"))" 0
      continue
    fi
    if [ ! -f "$out-4.bmp" ] || [ -f "$out-5.bmp" ]; then
      check "$name: two images a scan, twice ($(ls "$out"-*.bmp 2>/dev/null | tr '\n' ' '))" 0
      continue
    fi
    for first in 1 3; do
      read -r value ok < <(area_match "$out-$first.bmp" rgb 0)
      read -r value2 ok2 < <(area_match "$out-$((first + 1)).bmp" gray 1)
      echo "$name, images $first and $((first + 1)): colour area $value, gray area $value2"
      check "$name, image $first: colour area $value" "$ok"
      check "$name, image $((first + 1)): gray area $value2" "$ok2"
    done
  done
  # However an acquisition ends, the dialog scans again: the first image
  # taken and the other ended untransferred with MSG_ENDXFER; then, pressed
  # again, both ended with MSG_RESET; then both taken, the source disabled
  # and enabled with its dialog anew; then pressed in the new dialog, both
  # taken once more. Images 2 and 3 come after the reset, 4 and 5 after the
  # new enable.
  name="dialog, acquisitions ended early"
  if ! acquire dialog-ends.log --source "$source_name" --ui --press 2030 --ends endxfer,reset,reenable,all \
    --out dialog-ends --page page.bmp; then
    check "$name: acquire ($(tr '\r\n' '  ' <dialog-ends.log))" 0
  elif [ ! -f dialog-ends-5.bmp ] || [ -f dialog-ends-6.bmp ]; then
    check "$name: five images ($(ls dialog-ends-*.bmp 2>/dev/null | tr '\n' ' '))" 0
  else
    pending=$(grep -c 'ended with 1 image(s) still pending' dialog-ends.log || true)
    check "$name: one image still pending at the early end" "$pending"
    for image in 1:rgb:0 2:rgb:0 3:gray:1 4:rgb:0 5:gray:1; do
      IFS=: read -r n pixel area <<<"$image"
      read -r value ok < <(area_match "dialog-ends-$n.bmp" "$pixel" "$area")
      echo "$name, image $n: $pixel area $value"
      check "$name, image $n: $pixel area $value" "$ok"
    done
  fi
fi
# The application closes the source through the manager (as applications
# send MSG_CLOSEDS) while code of the source runs below the close: in the
# middle of each transfer once lines came (from its window procedure, which
# the transfer's message pump runs), during the dialog's preview, right
# behind the dialog's Scan press (run by the pump of the Scan handler before
# the transfer starts), while a message box of the dialog is open, and from
# its handling of MSG_XFERREADY, handed to it at once inside the source's
# notice of a Scan that the application's own loop dispatched. A manager
# forgets the source whatever the source answers, and one that unloads
# sources frees its library as the close returns. The source accepts each
# close (return code 0); a transfer ends as cancelled (3). The application
# lives on without opening the source again, and another process acquires
# an image from the scanner at once; the application's own later
# MSG_ENDXFER, MSG_DISABLEDS and MSG_CLOSEDS return (failures: the source is
# closed); then it opens the source again and acquires the area with its
# dialog.
if [ "$road" = closes ]; then
  # Closing the dialog makes the source ask the application to close it
  # (exit code 3 of TwainAcquire), and no image comes.
  rc=0
  timeout -k 5 120 "$run" "$tool" --manager "$manager" --source "$source_name" --ui --press 1 --out dialog-close --page page.bmp \
    >dialog-close.log 2>&1 || rc=$?
  closed=$([ $rc = 3 ] && grep -q "closed at the source's request" dialog-close.log &&
    ! ls dialog-close-*.bmp >/dev/null 2>&1 && echo 1 || echo 0)
  echo "dialog closed: exit $rc"
  check "dialog closed: the source asks to be closed (exit $rc: $(tr '\r\n' '  ' <dialog-close.log))" "$closed"
  # One area over most of the page, in colour at 300 dpi: bands and strips
  # enough for a close after the first of them.
  { printf '[scan_rect]\r\nRectCount=1\r\nActiveRect=0\r\nRectZoom=1\r\n'
    area 0 0 0 0 33 24 300; } >"$installed/scanui.ini"
  reference page.bmp "$(kept 1200 300)" "$(kept 900 300)" ref300-rgb.png
  # CLOSE_CASES runs a list of its own instead.
  for place in ${CLOSE_CASES:-transfer:native transfer:memory transfer:file preview behind-scan message-box notice}; do
    IFS=: read -r where transfer <<<"$place"
    transfer=${transfer:-native}
    if [ "$where" = transfer ]; then
      name="close through the manager during the $transfer transfer" out=lost-$transfer
    else
      name="close through the manager in the $where" out=lost-$where
    fi
    rc=0
    timeout -k 5 300 "$run" "$tool" --manager "$manager" --source "$source_name" --ui --press 2030 \
      --close-in "$where" --transfer "$transfer" --out "$out" --page page.bmp >"$out.log" 2>&1 || rc=$?
    grep -a "close\|transfer returned\|another process\|later MSG_\|opening the source again\|freed" \
      "$out.log" | tr -d '\r' || true
    closed=$(tr -d '\r' <"$out.log" | sed -n "s/^$name: return code \([0-9]*\), condition code [0-9]* (\(.*\))$/\1 \2/p")
    close_rc=${closed%% *} evidence=${closed#* }
    check "$name: the close ran inside the source (${evidence:-no close})" "$([ -n "$closed" ] && echo 1 || echo 0)"
    check "$name: the source accepts the close (return code ${close_rc:-none})" \
      "$([ "$close_rc" = 0 ] && echo 1 || echo 0)"
    if [ "$where" = transfer ]; then
      outcome=$(tr -d '\r' <"$out.log" | sed -n 's/^the transfer returned \([0-9]*\)$/\1/p')
      check "$name: the transfer ends as cancelled (return code ${outcome:-none})" \
        "$([ "$outcome" = 3 ] && echo 1 || echo 0)"
      # Lines had come before the cut: rows of earlier strips, or image data
      # that the driver read inside the one call.
      came=$(grep -Ec ' ([1-9][0-9]* rows came|[1-9][0-9]* bytes of image data read)$' <<<"$closed" || true)
      check "$name: lines came before the close (${evidence:-none})" "$came"
    fi
    if [ "$manager" = unloads ]; then
      freed=$(grep -ac "the source's library freed as the close returns" "$out.log" || true)
      check "$name: the application freed the source's library inside the close" "$([ "$freed" -ge 1 ] && echo 1 || echo 0)"
    fi
    size=$(identify -format '%w %h' "$out-other-1.bmp" 2>/dev/null || echo none)
    echo "$name, another process: $size"
    inch=$(kept 600 150)
    first_staying=$(tr -d '\r' <"$out.log" | awk '/^another process acquired/ && !o {o = NR}
      /^opening the source again/ && !r {r = NR} END {print (o && (!r || o < r)) ? 1 : 0}')
    check "$name: another process acquired an inch at 150 dpi while the first stayed ($size)" \
      "$([ "$size" = "$inch $inch" ] && [ "$first_staying" = 1 ] && echo 1 || echo 0)"
    later=$(tr -d '\r' <"$out.log" | grep -c "^later MSG_\(ENDXFER\|DISABLEDS\|CLOSEDS\): return code 1," || true)
    check "$name: the later MSG_ENDXFER, MSG_DISABLEDS and MSG_CLOSEDS return and fail ($later of 3)" \
      "$([ "$later" = 3 ] && echo 1 || echo 0)"
    if [ $rc != 0 ]; then
      check "$name: acquire again (exit $rc: $(tr '\r\n' '  ' <"$out.log"))" 0
      continue
    fi
    if [ ! -f "$out-1.bmp" ] || [ -f "$out-2.bmp" ]; then
      check "$name: one image after opening again ($(ls "$out"-[0-9]*.bmp 2>/dev/null | tr '\n' ' '))" 0
      continue
    fi
    read -r value ok < <(area_match "$out-1.bmp" rgb 0 300)
    echo "$name, opened again: $value"
    check "$name, opened again: the area $value" "$ok"
  done
  # One process opens the source twice: the first session sets the file
  # transfer, one image and a file, and acquires; the second, setting
  # nothing, must begin as the first did and acquire by the native transfer.
  name="a second opening in one process"
  if ! acquire second-open.log --source "$source_name" --second-open --dpi 150 --frame 0,0,1,1 --out second \
    --page page.bmp; then
    check "$name: acquire ($(tr '\r\n' '  ' <second-open.log))" 0
  else
    tr -d '\r' <second-open.log | grep "^session"
    size=$(identify -format '%w %h' second-1.bmp 2>/dev/null || echo none)
    check "$name: begins as the first and acquires natively ($size)" \
      "$([ "$size" = "$(kept 600 150) $(kept 600 150)" ] && echo 1 || echo 0)"
  fi
fi

# Each first acquisition of a dialog meets a fault: the scanner unplugged
# after the scan's set-up, in the first band, in the middle of the image
# (inside the one call of a native or file transfer, by an application timer
# that the source's message pump dispatches; between the memory transfer's
# strips, which are the bands) or before its last band, or the scanner port
# lock held by another process while the dialog's Scan sets up the scan. Each
# transfer through a fault fails as an operation error, and one through an
# unplug shows the driver's message. The application resets the acquisition,
# the scanner is plugged back (the lock released), 1.5 s later the dialog must
# be idle, and Scan pressed in the same dialog gives the whole area. With
# "reopen" the application then closes the source, opens it again with its
# dialog, gives Enter and Escape to each window the dialog shows (its splash
# among them), presses Scan and must get the area once more. One area over
# most of the page, in colour: three bands at 150 dpi; the unplugs in the
# middle of the image come at 300 dpi, well inside it.
if [ "$road" = faults ]; then
  reference page.bmp "$(kept 1200 300)" "$(kept 900 300)" ref300-rgb.png
  # The cases, TRANSFER:FAULT[:reopen]: each transfer unplugged after the
  # set-up, in the first band and in the middle of the image, the memory
  # transfer also before its last band, the port lock held during the native
  # transfer's set-up, and the source opened again after a native and a file
  # transfer unplugged in the middle. FAULT_CASES runs a list of its own
  # instead.
  cases="native:setup native:first native:middle memory:setup memory:first memory:middle memory:last"
  cases+=" file:setup file:first file:middle native:port-held native:middle:reopen file:middle:reopen"
  for fault_case in ${FAULT_CASES:-$cases}; do
    IFS=: read -r transfer fault then <<<"$fault_case"
    name="dialog, $transfer transfer, $fault fault${then:+, $then}"
    out=fault-$transfer-$fault${then:+-$then}
    reopen=()
    [ "$then" = reopen ] && reopen=(--reopen)
    dpi=$([ "$fault" = middle ] && echo 300 || echo 150)
    { printf '[scan_rect]\r\nRectCount=1\r\nActiveRect=0\r\nRectZoom=1\r\n'
      area 0 0 0 0 33 24 "$dpi"; } >"$installed/scanui.ini"
    if ! acquire "$out.log" --source "$source_name" --ui --press 2030 --rounds 2 --transfer "$transfer" \
      --fault "$fault" "${reopen[@]}" --out "$out" --page page.bmp; then
      check "$name: acquire ($(tr '\r\n' '  ' <"$out.log"))" 0
      continue
    fi
    # Every fault fails its transfer as an operation error (TWRC_FAILURE 1,
    # TWCC_OPERATIONERROR 5); an unplugged scanner also says why.
    outcome=$(grep -a 'transfer through the fault' "$out.log" | tr -d '\r' || true)
    rc= condition= boxes=
    read -r rc condition boxes < <(sed -n \
      's/.*return code \([0-9]*\), condition code \([0-9]*\), \([0-9]*\) message.*/\1 \2 \3/p' <<<"$outcome") || true
    least=$([ "$fault" = port-held ] && echo 0 || echo 1)
    as_wanted=$([ "${rc:-}" = 1 ] && [ "${condition:-}" = 5 ] && [ "${boxes:-0}" -ge "$least" ] && echo 1 || echo 0)
    check "$name: the transfer fails as an operation error with $least or more message(s) ($outcome)" "$as_wanted"
    if [ ! -f "$out-1.bmp" ] || [ -f "$out-2.bmp" ]; then
      check "$name: one image after the fault ($(ls "$out"-*.bmp 2>/dev/null | tr '\n' ' '))" 0
      continue
    fi
    read -r value ok < <(area_match "$out-1.bmp" rgb 0 "$dpi")
    echo "$name: $(grep -a 'transfer through the fault' "$out.log" | tr -d '\r'); next image $value"
    check "$name: the next Scan's image $value" "$ok"
    [ "$then" = reopen ] || continue
    splash=$(grep -ac 'window "", 311x199: Enter and Escape' "$out.log" || true)
    check "$name: Enter and Escape on the reopened dialog's splash" "$splash"
    if [ ! -f "$out-reopened-1.bmp" ] || [ -f "$out-reopened-2.bmp" ]; then
      check "$name: one image after opening again ($(ls "$out"-reopened-*.bmp 2>/dev/null | tr '\n' ' '))" 0
      continue
    fi
    read -r value ok < <(area_match "$out-reopened-1.bmp" rgb 0 "$dpi")
    echo "$name: opened again, image $value"
    check "$name: the image after opening again $value" "$ok"
  done
fi
echo "$passed passed, $failed failed"
[ $failed = 0 ]
