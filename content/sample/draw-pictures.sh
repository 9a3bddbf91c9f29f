#!/usr/bin/env bash
# Draws the sample pictures of the common pack with ImageMagick: the mascot
# Cú Bông, its encouragement pictures, the shop items and the banknote
# pictures. The pictures are kept in the tree; run this after changing it.
set -euo pipefail
cd "$(dirname "$0")/common/assets"
font=DejaVu-Sans-Bold
mkdir -p money shop encouragement

# The owl on a 256 x 256 canvas; extra -draw arguments dress it up.
owl() {
  local out=$1
  shift
  convert -size 256x256 xc:none \
    -fill '#e07b39' -draw 'polygon 64,92 56,34 104,70' -draw 'polygon 192,92 200,34 152,70' \
    -draw 'ellipse 50,168 20,42 0,360' -draw 'ellipse 206,168 20,42 0,360' \
    -fill '#f4a259' -draw 'ellipse 128,150 82,92 0,360' \
    -fill '#fde8c8' -draw 'ellipse 128,182 54,56 0,360' \
    -fill none -stroke '#e9b98a' -strokewidth 3 \
    -draw 'polyline 108,172 114,180 120,172' -draw 'polyline 136,172 142,180 148,172' \
    -draw 'polyline 122,196 128,204 134,196' -stroke none \
    -fill white -draw 'circle 94,122 94,90' -draw 'circle 162,122 162,90' \
    -fill '#1f2937' -draw 'circle 99,126 99,110' -draw 'circle 157,126 157,110' \
    -fill white -draw 'circle 104,120 104,114' -draw 'circle 162,120 162,114' \
    -fill '#f2b33d' -draw 'polygon 116,148 140,148 128,166' \
    -fill '#f7a1a1' -draw 'circle 70,156 70,146' -draw 'circle 186,156 186,146' \
    -fill '#f2b33d' -draw 'ellipse 104,240 16,8 0,360' -draw 'ellipse 152,240 16,8 0,360' \
    "$@" -strip "$out"
}

owl mascot.png
owl shop/mu-sinh-nhat.png \
  -fill '#8e6ee6' -draw 'polygon 98,64 158,64 128,2' \
  -fill '#f2b33d' -draw 'circle 112,50 112,44' -draw 'circle 140,38 140,32' -draw 'circle 128,4 128,-6'
owl shop/khan-len-do.png \
  -fill '#d64545' -draw 'roundrectangle 58,196 198,222 12,12' -draw 'polygon 160,210 186,210 196,252 168,252' \
  -stroke '#b83232' -strokewidth 3 -draw 'line 172,226 190,226' -draw 'line 174,238 192,238'
owl shop/kinh-tron.png \
  -fill none -stroke '#3b3b58' -strokewidth 6 -draw 'circle 94,122 94,86' -draw 'circle 162,122 162,86' \
  -draw 'line 130,120 126,120' -draw 'arc 122,108 134,124 180,360'

owl encouragement/gioi-qua.png \
  -fill '#f2b33d' -draw 'polygon 30,30 36,44 50,44 39,53 43,67 30,58 17,67 21,53 10,44 24,44' \
  -draw 'polygon 226,20 231,32 243,32 234,40 237,52 226,45 215,52 218,40 209,32 221,32'
owl encouragement/co-len.png \
  -fill '#ef6f6c' -draw 'circle 36,40 36,28' -fill '#5b8def' -draw 'circle 222,48 222,38' \
  -fill '#3fbf8f' -draw 'circle 30,96 30,88'

# Backgrounds (jpg) and pets (png) of the shop.
convert -size 320x320 gradient:'#9fd3ff'-'#e8f6ff' \
  -fill white -draw 'ellipse 80,80 50,22 0,360' -draw 'ellipse 116,70 40,26 0,360' \
  -draw 'ellipse 236,130 46,18 0,360' -fill '#ffd23f' -draw 'circle 262,52 262,22' \
  -fill '#7cc576' -draw 'ellipse 160,360 240,90 0,360' -quality 82 -strip shop/nen-bau-troi.jpg
flowers=()
for x in 30 95 160 225 290; do
  flowers+=(-stroke '#3f9f4f' -strokewidth 4 -draw "line $x,300 $x,236" -stroke none
    -fill '#ef7fb0' -draw "circle $x,226 $x,210" -fill '#f2b33d' -draw "circle $x,226 $x,219")
done
convert -size 320x320 gradient:'#dff3ff'-'#bfe7a8' -fill '#6fbf5e' -draw 'rectangle 0,250 320,320' \
  "${flowers[@]}" -quality 82 -strip shop/nen-vuon-hoa.jpg
stars=()
for xy in 40,50 120,30 200,70 280,40 70,150 170,130 250,170 30,240 140,220 290,260; do
  x=${xy%,*} y=${xy#*,}
  stars+=(-draw "circle $x,$y $((x + 3)),$y")
done
convert -size 320x320 gradient:'#1b2a5c'-'#3d2f6e' -fill '#fff6c2' "${stars[@]}" \
  -fill '#fff1a8' -draw 'circle 250,90 250,60' -fill '#2a3a73' -draw 'circle 264,80 264,54' \
  -fill '#22305e' -draw 'ellipse 160,350 260,80 0,360' -quality 82 -strip shop/nen-dem-sao.jpg

convert -size 160x160 xc:none -fill '#ffd84d' -draw 'ellipse 80,104 46,42 0,360' -draw 'circle 80,56 80,24' \
  -fill '#f2b33d' -draw 'ellipse 46,104 14,22 0,360' -draw 'ellipse 114,104 14,22 0,360' \
  -fill '#1f2937' -draw 'circle 68,52 68,46' -draw 'circle 92,52 92,46' \
  -fill '#f28c28' -draw 'polygon 72,64 88,64 80,76' -draw 'polygon 66,144 76,144 70,156' -draw 'polygon 84,144 94,144 90,156' \
  -strip shop/ga-con.png
convert -size 160x160 xc:none -fill '#f59e2b' -draw 'polygon 118,80 154,48 154,112' \
  -draw 'ellipse 76,80 52,36 0,360' -fill '#ffc56b' -draw 'polygon 64,46 92,46 80,22' \
  -fill white -draw 'circle 48,72 48,60' -fill '#1f2937' -draw 'circle 46,72 46,66' \
  -fill none -stroke '#d97a12' -strokewidth 3 -draw 'arc 70,60 110,100 300,60' -strip shop/ca-vang.png
convert -size 160x160 xc:none -fill '#9aa5b1' -draw 'polygon 40,60 48,18 76,44' -draw 'polygon 120,60 112,18 84,44' \
  -draw 'ellipse 80,122 46,34 0,360' -draw 'circle 80,70 80,28' -draw 'ellipse 128,124 8,26 0,360' \
  -fill '#f7c6d0' -draw 'polygon 48,52 52,30 66,44' -draw 'polygon 112,52 108,30 94,44' \
  -fill '#3fbf8f' -draw 'ellipse 66,66 8,10 0,360' -draw 'ellipse 94,66 8,10 0,360' \
  -fill '#1f2937' -draw 'ellipse 66,66 3,8 0,360' -draw 'ellipse 94,66 3,8 0,360' \
  -fill '#ef7fb0' -draw 'polygon 74,82 86,82 80,90' \
  -stroke '#5f6b78' -strokewidth 2 -draw 'line 40,84 62,86' -draw 'line 40,94 62,90' \
  -draw 'line 120,84 98,86' -draw 'line 120,94 98,90' -strip shop/meo-con.png

# Banknote pictures: a friendly drawing per denomination, not a copy of real notes.
note() {
  local value=$1 colour=$2 text size=30
  text=$(sed ':a;s/\B[0-9]\{3\}\>/.&/;ta' <<<"$value")
  ((${#text} <= 5)) || size=25
  convert -size 240x120 xc:"$colour" \
    -fill white -draw 'roundrectangle 8,8 232,112 10,10' \
    -fill "$colour" -draw 'roundrectangle 14,14 226,106 8,8' \
    -fill 'rgba(255,255,255,0.55)' -draw 'circle 52,60 52,28' \
    -fill white -draw 'polygon 52,36 58,52 75,52 61,62 66,79 52,69 38,79 43,62 29,52 46,52' \
    -font "$font" -fill white -gravity east -pointsize "$size" -annotate +22-12 "$text" \
    -pointsize 16 -annotate +22+22 'ĐỒNG' \
    -quality 85 -strip "money/$value.jpg"
}
note 500 '#9c8fb8'
note 1000 '#a1887f'
note 2000 '#8d9db6'
note 5000 '#5c7cc4'
note 10000 '#c9a227'
note 20000 '#3f7fbf'
note 50000 '#c2577a'
note 100000 '#4f9a5b'
note 200000 '#c0623a'
note 500000 '#3a9aa8'
