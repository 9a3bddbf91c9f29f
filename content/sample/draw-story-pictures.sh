#!/usr/bin/env bash
# Draws one picture per page of every sample story with ImageMagick, as
# common/assets/images/story-<id>/<page>-0.jpg (page counted from 0). The
# pictures are kept in the tree; run this after changing a story's pages.
set -euo pipefail
mkdir -p "$(dirname "$0")/common/assets/images"
cd "$(dirname "$0")/common/assets/images"
font=DejaVu-Sans-Bold
W=480 H=336

# Each drawing helper adds its -fill/-draw arguments to `parts`; `scene`
# paints them over a sunny sky and grass, captions the picture and starts over.
parts=()
add() { parts+=("$@"); }
scene() {
  local out=$1 caption=$2
  mkdir -p "$(dirname "$out")"
  convert -size ${W}x${H} gradient:'#bfe6ff'-'#f4fbff' \
    -fill '#ffd23f' -draw 'circle 430,56 430,30' \
    -fill '#8fd16a' -draw "rectangle 0,260 $W,$H" \
    "${parts[@]}" \
    -font "$font" -pointsize 24 -fill '#2b2740' -gravity north -annotate +0+14 "$caption" \
    -quality 80 -strip "$out"
  parts=()
}
# Big coloured text at x,y (top left of the text).
say() { add -font "$font" -pointsize "$1" -fill "$2" -gravity northwest -annotate "+$3+$4" "$5" -gravity northwest; }

orange() { add -fill '#f59e2b' -draw "circle $1,$2 $(($1 + 11)),$2" -fill '#3f9f4f' -draw "ellipse $(($1 + 4)),$(($2 - 11)) 5,3 0,360"; }
oranges() { local p; for p in "$@"; do orange "${p%,*}" "${p#*,}"; done; }
tree() { add -fill '#8b5a2b' -draw "rectangle $(($1 - 10)),$(($2 + 20)) $(($1 + 10)),262" -fill '#3fae5a' -draw "circle $1,$2 $(($1 + 60)),$2"; }
basket() {
  add -fill none -stroke '#8b5a2b' -strokewidth 5 -draw "arc $(($1 - 40)),$(($2 - 40)) $(($1 + 40)),$(($2 + 30)) 180,360" -stroke none \
    -fill '#c68642' -draw "polygon $(($1 - 48)),$2 $(($1 + 48)),$2 $(($1 + 36)),$(($2 + 46)) $(($1 - 36)),$(($2 + 46))"
}
child() {
  local x=$1 y=$2
  add -fill '#f2c9a0' -draw "circle $x,$y $((x + 16)),$y" -fill '#3b2f2f' -draw "ellipse $x,$((y - 8)) 17,10 180,360" \
    -fill "$3" -draw "roundrectangle $((x - 18)),$((y + 18)) $((x + 18)),$((y + 64)) 8,8" \
    -fill '#2b2740' -draw "rectangle $((x - 14)),$((y + 64)) $((x - 4)),$((y + 88))" -draw "rectangle $((x + 4)),$((y + 64)) $((x + 14)),$((y + 88))"
}

# Vườn cam của bà: counting and comparing oranges.
s=story-vuon-cam-cua-ba
tree 120 140; tree 330 130
oranges 90,120 140,110 110,170 160,160 300,110 350,100 330,160 380,150 290,170
scene $s/0-0.jpg 'Vườn cam nhà bà'
child 130 170 '#ef7fb0'; basket 300 210; oranges 270,200 300,196 330,200; say 40 '#d85a30' 288 96 '3'
scene $s/1-0.jpg 'Một, hai, ba quả cam!'
basket 140 200; oranges 110,190 140,186 170,190; basket 340 200; oranges 325,190 355,190; say 44 '#7f77dd' 196 96 '3 > 2'
scene $s/2-0.jpg 'Ba lớn hơn hai'
basket 240 200; oranges 195,190 220,184 245,190 270,184 295,190; child 90 160 '#ef7fb0'; child 390 176 '#5b8def'
scene $s/3-0.jpg '3 + 2 = 5 quả cam'

# Chuyến xe buýt số 10: children getting on and off.
bus() {
  local i x
  add -fill '#ffc94d' -draw 'roundrectangle 60,130 420,250 20,20' -fill '#2b2740' -draw 'circle 130,252 130,228' -draw 'circle 350,252 350,228' \
    -fill '#dff3ff' -draw 'rectangle 80,145 400,195'
  for ((i = 0; i < $1; i++)); do
    x=$((98 + i * 42))
    add -fill '#f2c9a0' -draw "circle $x,178 $((x + 12)),178" -fill '#3b2f2f' -draw "ellipse $x,171 13,7 180,360"
  done
  say 22 '#2b2740' 382 212 '10'
}
s=story-chuyen-xe-buyt-so-10
bus 4; scene $s/0-0.jpg 'Bến đầu: 4 bạn lên xe'
bus 7; scene $s/1-0.jpg '4 + 3 = 7 bạn'
bus 5; child 450 170 '#3fbf8f'; child 30 170 '#ef7fb0'; scene $s/2-0.jpg '7 - 2 = 5 bạn'
add -fill '#e8dcc8' -draw 'rectangle 300,60 470,262' -fill '#d85a30' -draw 'polygon 290,64 385,20 480,64' \
  -fill '#7fb3e0' -draw 'rectangle 330,100 370,140' -draw 'rectangle 400,100 440,140' -fill '#8b5a2b' -draw 'rectangle 365,190 405,262'
bus 0; scene $s/3-0.jpg 'Tới trường rồi!'

# Hộp kẹo mười ô: making ten to add 9 + 5.
ten_frame() {
  local i x y
  add -fill white -stroke '#7f77dd' -strokewidth 4 -draw 'roundrectangle 60,90 330,220 10,10' -strokewidth 2
  for ((i = 0; i < 10; i++)); do
    x=$((72 + (i % 5) * 52)) y=$((102 + (i / 5) * 56))
    add -fill '#f4f1e9' -draw "rectangle $x,$y $((x + 44)),$((y + 48))"
    if ((i < $1)); then add -fill '#ef7fb0' -draw "circle $((x + 22)),$((y + 24)) $((x + 22)),$((y + 8))"; fi
  done
  add -stroke none
}
candies() {
  local i x y
  for ((i = 0; i < $1; i++)); do
    x=$((370 + (i % 2) * 40)) y=$((110 + (i / 2) * 40))
    add -fill '#5b8def' -draw "circle $x,$y $x,$((y - 16))"
  done
}
s=story-hop-keo-muoi-o
ten_frame 9; scene $s/0-0.jpg 'Chín cái kẹo, trống một ô'
ten_frame 9; candies 5; scene $s/1-0.jpg '9 + 5 = ?'
ten_frame 10; candies 4; scene $s/2-0.jpg 'Một cái vào ô trống'
ten_frame 10; candies 4; say 36 '#1d9e75' 160 236 '10 + 4 = 14'; scene $s/3-0.jpg 'Làm tròn mười thật nhanh!'

# Hàng rào của bác Thỏ: the perimeter of a 6 m by 4 m garden.
garden() {
  local row
  add -fill '#a9744f' -draw 'rectangle 90,100 390,240'
  for row in 125 165 205; do
    add -fill '#3fae5a' -draw "rectangle 120,$((row - 10)) 360,$row" -fill '#f28c28' -draw "polygon 120,$row 360,$row 240,$((row + 14))"
  done
}
fence() { add -fill none -stroke '#8b5a2b' -strokewidth 6 -draw 'rectangle 80,90 400,250' -stroke none; }
sides() { say 20 '#2b2740' 215 62 '6 m'; say 20 '#2b2740' 406 160 '4 m'; }
rabbit() {
  add -fill white -draw "ellipse $1,$2 20,24 0,360" -draw "ellipse $(($1 - 8)),$(($2 - 34)) 5,16 0,360" -draw "ellipse $(($1 + 8)),$(($2 - 34)) 5,16 0,360" \
    -fill '#2b2740' -draw "circle $(($1 - 6)),$(($2 - 6)) $(($1 - 4)),$(($2 - 6))" -draw "circle $(($1 + 6)),$(($2 - 6)) $(($1 + 8)),$(($2 - 6))"
}
s=story-hang-rao-cua-tho
garden; sides; rabbit 40 230; scene $s/0-0.jpg 'Vườn cà rốt 6 m × 4 m'
garden; fence; rabbit 40 230; scene $s/1-0.jpg 'Làm hàng rào quanh vườn'
garden; fence; sides; rabbit 440 230; scene $s/2-0.jpg '6 + 4 + 6 + 4 = 20 m'
garden; fence; rabbit 40 230; rabbit 440 236; say 30 '#1d9e75' 150 280 'Chu vi = 20 m'; scene $s/3-0.jpg '(6 + 4) × 2 = 20 m'

# Cuộc đua về đích: time from distance and speed.
road() {
  add -fill '#c9c3b6' -draw 'rectangle 0,230 480,262' -fill white -draw 'rectangle 20,244 460,248' \
    -fill '#ef7fb0' -draw 'circle 450,200 450,176' -fill '#f4d35e' -draw 'circle 450,200 450,190'
  say 20 '#2b2740' 210 270 '12 km'
}
turtle() {
  add -fill '#3f9f4f' -draw "ellipse $1,$2 34,20 180,360" -fill '#8fd16a' -draw "circle $(($1 + 40)),$(($2 - 6)) $(($1 + 50)),$(($2 - 6))" \
    -draw "ellipse $(($1 - 20)),$(($2 + 4)) 8,6 0,360" -draw "ellipse $(($1 + 20)),$(($2 + 4)) 8,6 0,360"
}
squirrel() {
  add -fill none -stroke '#2b2740' -strokewidth 4 -draw "circle $(($1 - 22)),$(($2 + 18)) $(($1 - 22)),$(($2 + 34))" \
    -draw "circle $(($1 + 22)),$(($2 + 18)) $(($1 + 22)),$(($2 + 34))" -draw "line $(($1 - 22)),$(($2 + 18)) $(($1 + 22)),$(($2 + 18))" -stroke none \
    -fill '#b5651d' -draw "ellipse $(($1 - 26)),$(($2 - 24)) 14,26 0,360" -draw "ellipse $1,$(($2 - 10)) 14,20 0,360" \
    -draw "circle $(($1 + 6)),$(($2 - 34)) $(($1 + 18)),$(($2 - 34))"
}
s=story-cuoc-dua-ve-dich
road; squirrel 80 212; turtle 200 234; scene $s/0-0.jpg 'Sóc: 12 km mỗi giờ'
road; turtle 120 234; say 30 '#7f77dd' 220 120 '12 : 12 = 1 giờ'; scene $s/1-0.jpg 'Rùa: 3 km mỗi giờ'
road; turtle 60 234; say 30 '#7f77dd' 220 120 '12 : 3 = 4 giờ'; scene $s/2-0.jpg 'Rùa đi từ sáng sớm'
road; turtle 380 234; squirrel 300 212; add -fill '#7fb3e0' -draw 'ellipse 240,306 120,22 0,360'; scene $s/3-0.jpg 'Cùng đến hồ sen!'
