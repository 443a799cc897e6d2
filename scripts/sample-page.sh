#!/usr/bin/env bash
# sample-page.sh OUT.bmp: the sample letter page the commands put on the
# virtual scanner's glass: 150 dpi with colour fields, fine lines and gray
# steps, made by ImageMagick.
set -euo pipefail
convert -size 1275x1650 -seed 11 plasma:gold-navy -blur 0x2 \
  -fill white -draw "rectangle 100,100 1175,300" \
  -fill black -draw "rectangle 150,150 400,250" -fill red -draw "circle 800,200 860,200" \
  -fill none -stroke black -strokewidth 2 -draw "line 100,400 1175,1500" -draw "line 1175,400 100,1500" \
  -stroke none -fill gray25 -draw "rectangle 100,1550 400,1600" -fill gray50 -draw "rectangle 400,1550 700,1600" \
  -fill gray75 -draw "rectangle 700,1550 1000,1600" \
  -density 150 -units PixelsPerInch -type TrueColor BMP3:"$1"
