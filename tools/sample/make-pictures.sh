#!/bin/sh
# Draws the sample catalogue's stamp pictures listed in LIST (one a line: file name, size,
# background gradient, motif with "_" for blanks): small JPEG and GIF images, and one larger
# than the catalogue's picture box. Usage: make-pictures.sh LIST OUTDIR CONVERT
set -eu
list=$1 out=$2 convert=$3
mkdir -p "$out"
while read -r name size gradient motif; do
  "$convert" -size "$size" "gradient:$gradient" -fill '#ffffffa0' -stroke '#503020' -strokewidth 2 \
    -draw "$(echo "$motif" | tr _ ' ')" -bordercolor white -border 6 -bordercolor '#c0c0c0' -border 1 \
    "$out/$name"
done <"$list"
