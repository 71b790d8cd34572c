#!/usr/bin/env bash
# Draws the program's icons with ImageMagick: the application icon (a column chart, five
# sizes, and two for the web page) into app/icons, and the window's own icon (the letter Á on a page, two sizes) into
# ui/icons. The pictures are committed; run this only to change them.
set -euo pipefail
cd "$(dirname "$0")/../.."

# A column chart on a white card with a black baseline, drawn at 256 and scaled down. The same
# shapes, by hand, are the scalable icon analyza-znaku.svg: change both together.
chart=(-fill white -stroke '#404040' -strokewidth 8 -draw 'roundrectangle 8,8 248,248 28,28'
    -stroke black -strokewidth 6
    -fill '#e00000' -draw 'rectangle 44,120 76,212' -draw 'rectangle 92,64 124,212'
    -draw 'rectangle 140,150 172,212' -fill white -draw 'rectangle 188,96 220,212'
    -draw 'line 28,214 228,214')
convert -size 256x256 xc:none "${chart[@]}" -strip PNG32:/tmp/chart256.png
for size in 256 48 32 24 16; do
    convert /tmp/chart256.png -resize "${size}x${size}" -strip PNG32:"app/icons/MAINICON_${size}.png"
done

# The web page's icons for an installed app, 512 and 192 pixels: the same shapes drawn at twice
# the size.
convert -size 512x512 xc:none -affine 2,0,0,2,0,0 "${chart[@]}" -strip PNG32:app/icons/web_512.png
convert app/icons/web_512.png -resize 192x192 -strip PNG32:app/icons/web_192.png

# A capital A with an acute accent, white on a red page.
for size in 32 16; do
    convert -size 256x256 xc:none -fill '#c00000' -draw 'roundrectangle 16,16 240,240 40,40' \
        -fill white -font DejaVu-Sans-Bold -pointsize 200 -gravity center -annotate +0+16 'Á' \
        -resize "${size}x${size}" -strip PNG32:"ui/icons/TForm1_${size}.png"
done
rm -f /tmp/chart256.png
