#!/usr/bin/env bash
# The workspace commands through quillamo-invoke, in a temporary workspace
# (QUILLAMO_APP_DIR) and data folder (XDG_DATA_HOME): the answers, the files,
# the sealed settings, and the connection tests against loopback stand-ins.
# Run inside tests/support/with-keyring.sh.
# Usage: workspace_cli_test.sh path/to/quillamo-invoke path/to/source
set -uo pipefail

invoke=${1:?usage: workspace_cli_test.sh path/to/quillamo-invoke path/to/source}
source_dir=${2:?usage: workspace_cli_test.sh path/to/quillamo-invoke path/to/source}
python=/usr/bin/python3
source "$source_dir/tests/support/cli_sandbox.sh"
standins=()
cleanup() {
  for pid in "${standins[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
content=$work/studio/content
data=$XDG_DATA_HOME/com.merrowlane.app.release
service_key=svc-S3CRET-key
r2_secret=r2-S3CRET-secret
source "$source_dir/tests/support/cli_expect.sh"

# start_standin VAR ARGS...: runs http_standin.py, sets VAR to its port.
start_standin() {
  local var=$1
  shift
  local out=$work/$var.out line=
  "$python" "$source_dir/tests/support/http_standin.py" "$@" >"$out" &
  standins+=($!)
  until [[ $line == listening* ]]; do
    sleep 0.05
    line=$(head -n 1 "$out")
  done
  printf -v "$var" '%s' "${line##*:}"
}

control() { # PORT PATH [JSON]
  if (($# == 3)); then
    curl -s -X POST --data-binary "$3" "http://127.0.0.1:$1$2"
  else
    curl -s "http://127.0.0.1:$1$2"
  fi
}

# Saving: keys in byte order, two spaces, no final line feed.
expect "save_lesson" 0 null save_lesson '{"lessonId":"g2-1.1","lesson":{"b":1,"a":[],"é":{}}}'
check "lesson file" test "$(cat "$content/lessons/g2-1.1.json"; echo .)" == $'{\n  "a": [],\n  "b": 1,\n  "é": {}\n}.'
expect "save_lesson .." 1 'Tên không hợp lệ để làm tên file: ".."' save_lesson '{"lessonId":"..","lesson":{}}'
expect "save_lesson backslash" 1 'Tên không hợp lệ để làm tên file: "a\b"' save_lesson '{"lessonId":"a\\b","lesson":{}}'
check "nothing else saved" test "$(ls "$content/lessons")" == g2-1.1.json
for row in "save_meo_catalog catalog meo.json" "save_svg_library entries svg-library.json" \
  "save_shop_catalog catalog shop.json" "save_story_catalog catalog stories.json" \
  "write_dev_app_config config app-config.json"; do
  read -r command key file <<<"$row"
  expect "$command" 0 null "$command" "{\"$key\":[{\"z\":1,\"y\":2}]}"
  check "$command file" test "$(cat "$content/$file")" == $'[\n  {\n    "y": 2,\n    "z": 1\n  }\n]'
done
expect "write_app_config" 0 null write_app_config '{"config":{"sfx":null}}'
check "staging config" test "$(cat "$work/studio/.release-staging/app-config.json")" == $'{\n  "sfx": null\n}'
expect "write_text_file" 0 null write_text_file "{\"path\":\"$work/notes.txt\",\"content\":\"mới\"}"
check "text written" test "$(cat "$work/notes.txt")" == "mới"
expect "write_text_file no folder" 1 "Không ghi được $work/none/x.txt: No such file or directory (os error 2)" \
  write_text_file "{\"path\":\"$work/none/x.txt\",\"content\":\"x\"}"

# Checks.
expect "check_asset none" 0 '{"has_image":false,"has_audio":false}' check_asset '{"lessonId":"g2-1.1","stepIndex":3,"itemIndex":0}'
mkdir -p "$content/assets/images/g2-1.1" && touch "$content/assets/images/g2-1.1/3-0-1.jpg"
expect "check_asset pair" 0 '{"has_image":true,"has_audio":false}' check_asset '{"lessonId":"g2-1.1","stepIndex":3,"itemIndex":0,"pairIndex":1}'
expect "check_asset not plain" 0 '{"has_image":false,"has_audio":false}' check_asset '{"lessonId":"../x","stepIndex":3,"itemIndex":0}'
expect "check_money_image" 0 false check_money_image '{"denomination":500}'

# Pictures: a PNG named .gif is read by its content; the result is 1024 x 1024.
"$python" - "$work" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png(path, width, height):  # red left half, blue right half
    row = b"\0" + b"\xff\0\0" * (width // 2) + b"\0\0\xff" * (width - width // 2)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))
png(sys.argv[1] + "/split.gif", 2000, 1000)
png(sys.argv[1] + "/note.png", 300, 300)
open(sys.argv[1] + "/picture.webp", "wb").write(b"RIFF\x1a\0\0\0WEBPVP8 " + bytes(14))
PY
jpeg_size() { # FILE: "WIDTHxHEIGHT" from the JPEG frame header
  "$python" - "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
i = 2
while data[i] == 0xFF and data[i + 1] not in (0xC0, 0xC1, 0xC2):
    i += 2 + int.from_bytes(data[i + 2:i + 4], "big")
print(f"{int.from_bytes(data[i + 7:i + 9], 'big')}x{int.from_bytes(data[i + 5:i + 7], 'big')}")
PY
}
expect "upload_image_asset" 0 "{\"path\":\"$content/assets/images/g2-1.1/3-0.jpg\"}" \
  upload_image_asset "{\"lessonId\":\"g2-1.1\",\"stepIndex\":3,\"itemIndex\":0,\"srcPath\":\"$work/split.gif\"}"
check "item picture 1024 x 1024" test "$(jpeg_size "$content/assets/images/g2-1.1/3-0.jpg")" == 1024x1024
expect "upload_image_asset webp" 1 'File không phải ảnh hợp lệ: not a PNG or JPEG picture' \
  upload_image_asset "{\"lessonId\":\"g2-1.1\",\"stepIndex\":3,\"itemIndex\":1,\"srcPath\":\"$work/picture.webp\"}"
check "webp wrote nothing" test ! -e "$content/assets/images/g2-1.1/3-1.jpg"
expect "upload_money_image 3000" 1 'Mệnh giá không hợp lệ: 3000' \
  upload_money_image "{\"denomination\":3000,\"srcPath\":\"$work/missing.png\"}"
expect "upload_money_image" 0 "{\"path\":\"$content/assets/money/500000.jpg\"}" \
  upload_money_image "{\"denomination\":500000,\"srcPath\":\"$work/note.png\"}"
check "banknote 1000 x 500" test "$(jpeg_size "$content/assets/money/500000.jpg")" == 1000x500
expect "check_money_image after" 0 true check_money_image '{"denomination":500000}'

# Sound effects.
mkdir -p "$content/assets/sfx"
for f in celebrate.mp3 celebrate.wav celebrate.ogg; do echo old >"$content/assets/sfx/$f"; done
printf 'RIFF' >"$work/tada.WAV"
expect "upload_sfx Correct" 1 'Loại âm thanh không hợp lệ: Correct' upload_sfx "{\"kind\":\"Correct\",\"srcPath\":\"$work/tada.WAV\"}"
expect "upload_sfx" 0 "{\"path\":\"$content/assets/sfx/celebrate.WAV\"}" upload_sfx "{\"kind\":\"celebrate\",\"srcPath\":\"$work/tada.WAV\"}"
check "one celebrate sound" test "$(ls "$content/assets/sfx")" == celebrate.WAV

# Removals.
expect "delete_audio_asset never made" 0 null delete_audio_asset '{"lessonId":"g2-1.1","stepIndex":9,"itemIndex":9}'
mkdir -p "$content/assets/audio/g2-1.1" && touch "$content/assets/audio/g2-1.1/3-0.opus"
expect "delete_lesson_media empty id" 1 'Tên không hợp lệ để làm tên file: ""' delete_lesson_media '{"lessonId":""}'
check "pictures kept" test -e "$content/assets/images/g2-1.1/3-0.jpg"
expect "delete_lesson_content" 0 null delete_lesson_content '{"lessonId":"g2-1.1"}'
check "lesson gone" test ! -e "$content/assets/images/g2-1.1" -a ! -e "$content/assets/audio/g2-1.1" -a ! -e "$content/lessons/g2-1.1.json"
expect "delete_lesson_content again" 0 null delete_lesson_content '{"lessonId":"g2-1.1"}'
expect "delete_content_file outside" 1 'Đường dẫn không hợp lệ' delete_content_file "{\"path\":\"$work/notes.txt\"}"
expect "delete_content_file climbing" 1 'Đường dẫn không hợp lệ' delete_content_file "{\"path\":\"$content/../../notes.txt\"}"
expect "delete_content_file missing" 1 'No such file or directory (os error 2)' delete_content_file "{\"path\":\"$content/none.json\"}"
expect "delete_content_file" 0 null delete_content_file "{\"path\":\"$content/shop.json\"}"
check "outside kept" test -e "$work/notes.txt"

# Back-end settings, sealed in the private keyring.
config="{\"supabaseUrl\":\"https://p.supabase.co\",\"supabaseServiceKey\":\"$service_key\",\"r2AccountId\":\"acct\",\"r2AccessKeyId\":\"AKID\",\"r2SecretAccessKey\":\"$r2_secret\",\"r2Bucket\":\"b\",\"r2PublicBaseUrl\":\"https://pub\"}"
expect "load no file" 0 null load_backend_config
expect "save" 0 null save_backend_config "{\"config\":$config}"
expect "load" 0 "$config" load_backend_config
check "settings file 0600" test "$(stat -c %a "$data/backend_config.json")" == 600
check "settings order" test "$(grep -o '"[a-zA-Z0-9]*":' "$data/backend_config.json" | tr -d '\n')" == \
  '"supabaseUrl":"supabaseServiceKey":"r2AccountId":"r2AccessKeyId":"r2SecretAccessKey":"r2Bucket":"r2PublicBaseUrl":'
expect "save array" 0 null save_backend_config '{"config":["u","k","a","i","s","b","p"]}'
expect "load array" 0 '{"supabaseUrl":"u","supabaseServiceKey":"k","r2AccountId":"a","r2AccessKeyId":"i","r2SecretAccessKey":"s","r2Bucket":"b","r2PublicBaseUrl":"p"}' load_backend_config
expect "save missing" 1 'invalid args `config` for command `save_backend_config`: missing field `supabaseServiceKey`' \
  save_backend_config '{"config":{"supabaseUrl":"u"}}'
expect "save again" 0 null save_backend_config "{\"config\":$config}"
saved=$(cat "$data/backend_config.json")
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus expect "no Secret Service: save" 1 \
  'Không bảo vệ được khoá bí mật: Could not connect: No such file or directory' save_backend_config '{"config":["u","k","a","i","s","b","p"]}'
check "no Secret Service wrote nothing" test "$(cat "$data/backend_config.json")" == "$saved"
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus expect "no Secret Service: load" 1 \
  'Không mở được khoá bí mật: Could not connect: No such file or directory' load_backend_config

# Connection tests against the stand-ins.
start_standin s3_port --sigv4 AKID "$r2_secret" --bucket b
start_standin supabase_port
r2() { QUILLAMO_R2_LOOPBACK_PORT=$s3_port expect "$@"; }
r2 "r2 passes" 0 null test_r2_connection "{\"accountId\":\"acct\",\"accessKeyId\":\"AKID\",\"secretAccessKey\":\"$r2_secret\",\"bucket\":\"b\"}"
check "r2 put and delete" test "$(control "$s3_port" /__control/requests | "$python" -c 'import json,sys; print(" ".join(r["method"] + ":" + r["verdict"] + ":" + r["body"] for r in json.load(sys.stdin)))')" == "PUT:accepted:zeb-probe DELETE:accepted:"
control "$s3_port" /__control/replies '{"PUT":[{"status":404}]}' >/dev/null
r2 "r2 404" 1 'Không tìm thấy bucket — kiểm tra lại tên bucket. (404 Not Found)' test_r2_connection \
  "{\"accountId\":\"acct\",\"accessKeyId\":\"AKID\",\"secretAccessKey\":\"$r2_secret\",\"bucket\":\"b\"}"
r2 "r2 wrong secret" 1 'Sai Access Key/Secret hoặc token không có quyền trên bucket này. (403 Forbidden: SignatureDoesNotMatch: The request signature does not match)' \
  test_r2_connection '{"accountId":"acct","accessKeyId":"AKID","secretAccessKey":"nope","bucket":"b"}'
r2 "r2 account with a space" 1 'Không kết nối được — kiểm tra lại Account ID.' test_r2_connection \
  "{\"accountId\":\"a b\",\"accessKeyId\":\"AKID\",\"secretAccessKey\":\"$r2_secret\",\"bucket\":\"b\"}"
expect "supabase passes" 0 null test_supabase_connection "{\"url\":\"http://127.0.0.1:$supabase_port///\",\"serviceKey\":\"$service_key\"}"
check "supabase request" test "$(control "$supabase_port" /__control/requests | "$python" -c 'import json,sys; r=json.load(sys.stdin)[0]; print(r["target"], r["headers"]["apikey"], r["headers"]["authorization"])')" == "/rest/v1/ $service_key Bearer $service_key"
control "$supabase_port" /__control/replies '{"GET":[{"status":401},{"status":404}]}' >/dev/null
expect "supabase 401" 1 'Sai Project URL hoặc service_role key.' test_supabase_connection "{\"url\":\"http://127.0.0.1:$supabase_port\",\"serviceKey\":\"k\"}"
expect "supabase 404" 1 'Supabase trả về lỗi không mong đợi: 404 Not Found' test_supabase_connection "{\"url\":\"http://127.0.0.1:$supabase_port\",\"serviceKey\":\"k\"}"
expect "supabase plain http elsewhere" 1 'Project URL phải dùng https (http chỉ dùng được với máy này).' \
  test_supabase_connection '{"url":"http://example.com","serviceKey":"k"}'

# No secret in the settings file, on standard error, or anywhere under the data folder.
check "no secret under the data folder" bash -c "! grep -rqa -e '$service_key' -e '$r2_secret' '$data'"
check "no secret on standard error" bash -c "! grep -qa -e '$service_key' -e '$r2_secret' '$work/stderr'"

finish
