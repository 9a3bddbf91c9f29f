#!/usr/bin/env bash
# The six picture and narration commands through quillamo-invoke against the
# ai-service-standin program; the clip is then read by outside tools.
# Usage: media_cli_test.sh path/to/quillamo-invoke path/to/ai-service-standin
set -uo pipefail

invoke=${1:?usage: media_cli_test.sh QUILLAMO_INVOKE AI_SERVICE_STANDIN}
standin=${2:?}
support="$(dirname "$0")/../../tests/support"
source "$support/ai_standin_session.sh"
source "$support/cli_expect.sh"
content=$work/studio/content

key_json p-123 "$base/token" >"$work/key.json"
expect "save key" 0 '{"project_id":"p-123"}' save_credentials "{\"path\":\"$work/key.json\"}"

# Refused names and categories: an answer at once, not one request.
expect "bad lesson id" 1 'Tên không hợp lệ để làm tên file: "../x"' \
  generate_image_asset '{"lessonId":"../x","stepIndex":0,"itemIndex":0,"prompt":"p"}'
expect "bad category" 1 'Category cửa hàng không hợp lệ: Look' \
  generate_shop_image '{"itemId":"..","category":"Look","prompt":"p"}'
check "nothing requested" test "$(curl -sf "$base/__control/requests")" == "[]"

# Pictures: a magenta frame around a blue square, as the service would draw it.
convert -size 40x30 xc:'#FF00FF' -fill blue -draw 'rectangle 10,8,29,21' "$work/drawn.png"
convert "$work/drawn.png" -quality 90 "$work/drawn.jpg"
reply() { # FILE MIME
  printf '{"inline":"%s","mimeType":"%s"}' "$(base64 -w0 "$1")" "$2"
}
one='"models":["m1"],"maxRetries":0'
alpha() { convert "$1" -format "%[fx:round(255*p{$2}.a)]" info:; }

script "{\"m1\":[$(reply "$work/drawn.png" image/png)]}"
expect "lesson picture" 0 "{\"path\":\"$content/assets/images/bai-1/1-3-2.jpg\"}" \
  generate_image_asset "{\"lessonId\":\"bai-1\",\"stepIndex\":1,\"itemIndex\":3,\"prompt\":\"Ba quả táo\",\"pairIndex\":2,$one}"
check "lesson picture as delivered" cmp -s "$work/drawn.png" "$content/assets/images/bai-1/1-3-2.jpg"
check "lesson label" grep -q 'Ảnh \[bai-1 · bước 1 · câu 3 · cặp 2\] \\"Ba quả táo\\" \[model: m1\]: thành công' "$work/stderr"

script "{\"m1\":[$(reply "$work/drawn.png" image/png)]}"
expect "mascot" 0 "{\"path\":\"$content/assets/mascot/mascot.png\"}" \
  generate_mascot_image "{\"prompt\":\"Cú mèo\",$one}"
check "mascot keyed" test "$(alpha "$content/assets/mascot/mascot.png" 0,0)" == 0
check "mascot kept" test "$(alpha "$content/assets/mascot/mascot.png" 20,15)" == 255

script "{\"m1\":[$(reply "$work/drawn.png" image/png)]}"
expect "shop look" 0 "{\"path\":\"$content/assets/shop/hat_01.png\"}" \
  generate_shop_image "{\"itemId\":\"hat_01\",\"category\":\"look\",\"prompt\":\"Mũ\",$one}"
check "shop look keyed" test "$(alpha "$content/assets/shop/hat_01.png" 0,0)" == 0
mascot_b64=$(base64 -w0 "$content/assets/mascot/mascot.png")
check "shop look drew on the mascot" grep -q "$mascot_b64" <(curl -sf "$base/__control/requests")

script "{\"m1\":[$(reply "$work/drawn.jpg" image/jpeg)]}"
expect "story page" 0 "{\"path\":\"$content/assets/images/story-7/0-0.jpg\"}" \
  generate_story_image "{\"storyAssetId\":\"story-7\",\"pageIndex\":0,\"prompt\":\"Bé đi học\",$one}"
check "story page squared" test "$(identify -format '%m %w %h' "$content/assets/images/story-7/0-0.jpg")" == "JPEG 640 640"

script "{\"m1\":[$(reply "$work/drawn.jpg" image/jpeg)]}"
got=$("$invoke" generate_encouragement_image "{\"prompt\":\"Vỗ tay\",$one}" 2>>"$work/stderr")
check "encouragement exits 0" test $? == 0
check "encouragement" grep -qE "^\{\"path\":\"$content/assets/encouragement/[0-9]{13}\.jpg\"\}$" <<<"$got"

# Narration: 0.1 s of a tone at 24 kHz, as the speech model answers it.
sox -n -r 24000 -b 16 -c 1 -e signed-integer -L -t raw "$work/tone.pcm" synth 0.1 sine 440
check "pcm of 2400 samples" test "$(stat -c %s "$work/tone.pcm")" == 4800
script "{\"gemini-2.5-flash-preview-tts\":[{\"inline\":\"$(base64 -w0 "$work/tone.pcm")\",\"mimeType\":\"audio/L16;codec=pcm;rate=24000\"}]}"
clip=$content/assets/audio/bai-1/2-0.opus
expect "narration" 0 "{\"path\":\"$clip\"}" \
  generate_audio_asset '{"lessonId":"bai-1","stepIndex":2,"itemIndex":0,"text":"Một cộng một","maxRetries":0}'

opusinfo "$clip" >"$work/opusinfo.txt" 2>&1
check "opusinfo reads it" test $? == 0
check "opusinfo no warning" bash -c "! grep -qi warn '$work/opusinfo.txt'"
check "opusinfo pre-skip" grep -q 'Pre-skip: 312$' "$work/opusinfo.txt"
check "opusinfo length" grep -q 'Playback length: 0m:00.100s' "$work/opusinfo.txt"
opusdec --quiet "$clip" "$work/clip.wav" 2>>"$work/stderr"
check "opusdec rate" test "$(soxi -r "$work/clip.wav")" == 24000
check "opusdec samples" test "$(soxi -s "$work/clip.wav")" == 2400
gst-discoverer-1.0 "$clip" >"$work/discoverer.txt" 2>&1
check "discoverer Ogg" grep -q 'container #0: Ogg' "$work/discoverer.txt"
check "discoverer Opus" grep -q 'audio #1: Opus' "$work/discoverer.txt"
check "discoverer duration" grep -q 'Duration: 0:00:00.100000000' "$work/discoverer.txt"

check_no_secret_leaked "$work/stderr" "$data/logs/studio-generation.log"
finish
