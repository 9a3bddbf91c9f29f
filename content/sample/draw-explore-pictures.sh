#!/usr/bin/env bash
# Draws a picture for every explore step of the sample lessons with
# ImageMagick, in the style of the story pictures: a sunny sky over grass, the
# lesson's title on top and what the step shows on a card in the middle, as
# g<grade>/assets/images/<lessonId>/<step>-0.jpg. The pictures are kept in the
# tree; run this after changing a lesson's explore steps.
set -euo pipefail
cd "$(dirname "$0")"
font=DejaVu-Sans-Bold
W=480 H=336

draw() {
  local out=$1 title=$2 visual=$3
  mkdir -p "$(dirname "$out")"
  convert -size ${W}x${H} gradient:'#bfe6ff'-'#f4fbff' \
    -fill '#ffd23f' -draw 'circle 430,56 430,30' \
    -fill '#8fd16a' -draw "rectangle 0,260 $W,$H" \
    -fill white -stroke '#7f77dd' -strokewidth 4 -draw 'roundrectangle 30,60 450,290 24,24' -stroke none \
    \( -size 380x200 -background none -fill '#2b2740' -font "$font" -gravity center caption:"$visual" \) \
    -gravity northwest -geometry +50+76 -composite \
    -font "$font" -pointsize 22 -fill '#2b2740' -gravity north -annotate +0+14 "$title" \
    -quality 80 -strip "$out"
}

for file in g?/lessons/*.json; do
  grade=${file%%/*}
  id=$(jq -r .lesson_id "$file")
  title=$(jq -r .ten_bai "$file")
  rm -rf "$grade/assets/images/$id"
  while IFS=$'\t' read -r step visual; do
    draw "$grade/assets/images/$id/$step-0.jpg" "$title" "$visual"
  done < <(jq -r '.cac_buoc | to_entries[] | select(.value.loai == "kham_pha") | "\(.key)\t\(.value.noi_dung.visual)"' "$file")
done
