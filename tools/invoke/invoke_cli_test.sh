#!/usr/bin/env bash
# Runs quillamo-invoke for the dispatcher's edge cases, the
# learner file commands and the studio-log plumbing.
# Usage: invoke_cli_test.sh path/to/quillamo-invoke
set -uo pipefail

invoke=${1:?usage: invoke_cli_test.sh path/to/quillamo-invoke}
source "$(dirname "$0")/../../tests/support/cli_sandbox.sh"

nokey='Không đọc được file: No such file or directory (os error 2)' # no key stored
nothing='{"has_image":false,"has_audio":false}'
source "$(dirname "$0")/../../tests/support/cli_expect.sh"

u32() { printf '{"lessonId":"l","stepIndex":%s,"itemIndex":0}' "$1"; }
bad_u32() { printf 'invalid args `stepIndex` for command `check_asset`: %s' "$1"; }

# --help answers before start-up: no application-data folder appears.
expect "help" 0 'usage: quillamo-invoke COMMAND [JSON]' --help
check "help runs no start-up" test ! -e "$XDG_DATA_HOME"

# Names: whole, case-sensitive.
expect "unknown" 1 'Command nope not found' nope
expect "case" 1 'Command Get_model_stats not found' Get_model_stats
expect "leading space" 1 'Command  get_model_stats not found' ' get_model_stats'
expect "trailing space" 1 'Command get_model_stats  not found' 'get_model_stats '

# u32.
expect "u32 0" 0 "$nothing" check_asset "$(u32 0)"
expect "u32 max" 0 "$nothing" check_asset "$(u32 4294967295)"
expect "u32 -1" 1 "$(bad_u32 'invalid value: integer `-1`, expected u32')" check_asset "$(u32 -1)"
expect "u32 2^32" 1 "$(bad_u32 'invalid value: integer `4294967296`, expected u32')" \
  check_asset "$(u32 4294967296)"
expect "u32 1.5" 1 "$(bad_u32 'invalid type: floating point `1.5`, expected u32')" \
  check_asset "$(u32 1.5)"
expect "u32 2.0" 1 "$(bad_u32 'invalid type: floating point `2.0`, expected u32')" \
  check_asset "$(u32 2.0)"
expect "u32 string" 1 "$(bad_u32 'invalid type: string "3", expected u32')" \
  check_asset "$(u32 '"3"')"
expect "missing key" 1 \
  'invalid args `lessonId` for command `check_asset`: command check_asset missing required key lessonId' \
  check_asset '{}'

# u8.
expect "u8 255" 1 "$nokey" suggest_story_text '{"grade":255,"topicHint":"t","pageCount":1}'
expect "u8 256" 1 'invalid args `grade` for command `suggest_story_text`: invalid value: integer `256`, expected u8' \
  suggest_story_text '{"grade":256,"topicHint":"t","pageCount":1}'

# Optional null = absent; JSON value null reaches the handler.
expect "optional null" 0 "$nothing" check_asset '{"lessonId":"l","stepIndex":1,"itemIndex":2,"pairIndex":null}'
expect "optional absent" 0 null delete_image_asset '{"lessonId":"l","stepIndex":1,"itemIndex":2}'
expect "json null" 0 null write_dev_app_config '{"config":null}'
check "json null written" test "$(cat "$work/studio/content/app-config.json")" == null
expect "json absent" 1 \
  'invalid args `config` for command `write_dev_app_config`: command write_dev_app_config missing required key config' \
  write_dev_app_config '{}'

# A bad second argument runs nothing: write_binary_file with a bad base64Data
# type does not create the file its path names.
expect "bad second argument" 1 \
  'invalid args `base64Data` for command `write_binary_file`: invalid type: integer `5`, expected a string' \
  write_binary_file "{\"path\":\"$work/second.bin\",\"base64Data\":5}"
check "bad second argument wrote nothing" test ! -e "$work/second.bin"

# A command without arguments ignores its payload.
expect "no-arg payload" 0 '{}' get_model_stats '[1,2,3]'
expect "task bad args" 1 \
  'invalid args `count` for command `suggest_shop_items`: invalid type: string "2", expected u32' \
  suggest_shop_items '{"existingNames":[],"count":"2"}'

# Two task invocations at once are both answered (reading ones: a writing
# one holds the data folder for its run).
"$invoke" load_backend_config >"$work/t1" 2>/dev/null &
p1=$!
"$invoke" load_backend_config >"$work/t2" 2>/dev/null &
p2=$!
wait "$p1"; r1=$?
wait "$p2"; r2=$?
check "two tasks answered" test "$r1/$r2/$(cat "$work/t1")/$(cat "$work/t2")" == "0/0/null/null"

# Model statistics are loaded by the setup hook.
mkdir -p "$XDG_DATA_HOME/com.merrowlane.app.release"
printf '{"m": {"success": 2, "fail": 3}}' >"$XDG_DATA_HOME/com.merrowlane.app.release/model_stats.json"
expect "model stats" 0 '{"m":{"success":2,"fail":3}}' get_model_stats
printf '{"m": {"success": 2}}' >"$XDG_DATA_HOME/com.merrowlane.app.release/model_stats.json"
expect "model stats damaged" 0 '{}' get_model_stats

# write_binary_file.
expect "write ok" 0 'null' write_binary_file "{\"path\":\"$work/cert.png\",\"base64Data\":\"Zm9vYmFy\"}"
check "write bytes" test "$(cat "$work/cert.png")" == foobar
expect "write no padding" 1 'Không giải mã được base64: Invalid padding' \
  write_binary_file "{\"path\":\"$work/nopad.png\",\"base64Data\":\"Zg\"}"
check "no padding wrote nothing" test ! -e "$work/nopad.png"
expect "write missing folder" 1 \
  "Không ghi được $work/none/x.png: No such file or directory (os error 2)" \
  write_binary_file "{\"path\":\"$work/none/x.png\",\"base64Data\":\"\"}"

# upload_avatar, with the mend: a failed copy keeps the stored picture.
avatars=$XDG_DATA_HOME/com.merrowlane.app.release/user-content/avatar
# A picture by its first bytes: PNG and JPEG signatures.
printf '\211PNG\r\n\032\npng bytes' >"$work/pic.PNG"
expect "avatar upper-case" 0 "{\"path\":\"$avatars/p1.PNG\"}" upload_avatar \
  "{\"profileId\":\"p1\",\"srcPath\":\"$work/pic.PNG\"}"
printf '\377\330\377jpg bytes' >"$work/pic.jpg"
expect "avatar jpg" 0 "{\"path\":\"$avatars/p1.jpg\"}" upload_avatar \
  "{\"profileId\":\"p1\",\"srcPath\":\"$work/pic.jpg\"}"
expect "avatar copy fails" 1 'Không sao chép được ảnh đại diện: No such file or directory (os error 2)' \
  upload_avatar "{\"profileId\":\"p1\",\"srcPath\":\"$work/missing.jpg\"}"
check "avatar kept" cmp -s "$avatars/p1.jpg" "$work/pic.jpg"
expect "avatar itself" 0 "{\"path\":\"$avatars/p1.jpg\"}" upload_avatar \
  "{\"profileId\":\"p1\",\"srcPath\":\"$avatars/p1.jpg\"}"
check "avatar not truncated" cmp -s "$avatars/p1.jpg" "$work/pic.jpg"
"$invoke" upload_avatar "{\"profileId\":\"../x\",\"srcPath\":\"$work/pic.jpg\"}" >/dev/null 2>&1
check "avatar refuses ../x" test $? == 1

# Beside a program that holds the data folder (here this script, through
# descriptor 9: the runner inherits it, but its own open of the folder cannot
# take the lock), a writing command is refused with the window's message and
# exit 75 and writes nothing; reading commands and --describe run and change
# nothing either: no mode, no temporary file swept, nothing created, and a
# notice file that is no notice left as it is. The next start that holds the
# folder keeps that file aside.
busy='Ứng dụng đang mở trong một cửa sổ khác.'
tree() { find "$XDG_DATA_HOME" "$work/studio" -printf '%p %s %T@ %C@ %m\n' | sort; }
# Whether the tree is still as $1 recorded it; what changed is shown.
unchanged_since() { diff <(printf '%s\n' "$1") <(tree); }
# The folder open to others and holding what killed writes left: a start
# that writes would narrow and sweep it.
home=$XDG_DATA_HOME/com.merrowlane.app.release
notice=$home/learner-storage-notice.json
chmod 0755 "$home"
mkdir -p "$home/logs"
: >"$avatars/.p9.png.quillamo-tmp-abcdef"
: >"$home/logs/.studio.log.quillamo-tmp-abcdef"
printf '[]' >"$notice"
exec 9<"$XDG_DATA_HOME/com.merrowlane.app.release"
flock -n 9
before=$(tree)
expect "held: avatar refused" 75 "$busy" upload_avatar \
  "{\"profileId\":\"p2\",\"srcPath\":\"$work/pic.jpg\"}"
expect "held: app config refused" 75 "$busy" write_dev_app_config '{"config":2}'
check "held: nothing written" unchanged_since "$before"
# Each reading command with arguments that run its code, and the answer that
# shows it did. The services are loopback ports nobody listens on.
export QUILLAMO_R2_LOOPBACK_PORT=9
nobody=http://127.0.0.1:9
# A pattern, for the one answer that carries a time.
refused="error sending request for url ($nobody/catalog.json): Failed to connect to 127.0.0.1 port 9 after * ms: Couldn't connect to server"
while IFS='|' read -r name args code answer; do
  before=$(tree)
  got=$("$invoke" "$name" "$args" 2>>"$work/stderr")
  rc=$?
  # shellcheck disable=SC2053 # $answer is a pattern only for fetch_pack_catalog
  if [[ $name == fetch_pack_catalog ]]; then [[ $got == $answer ]]; else [[ $got == "$answer" ]]; fi
  matched=$?
  check "held: $name answers ($rc: $got)" test "$matched/$rc" == "0/$code"
  check "held: $name changes nothing" unchanged_since "$before"
done <<EOF_READING
get_model_stats|{}|0|{}
cached_packs_status|{}|0|[]
check_asset|{"lessonId":"bai-1","stepIndex":0,"itemIndex":0,"pairIndex":1}|0|$nothing
check_money_image|{"denomination":1000}|0|false
content_asset_exists|{"logicalPath":"lessons/bai-1.json"}|0|false
fetch_pack_catalog|{"baseUrl":"$nobody"}|1|$refused
learner_storage_record_copies|{"keys":["k"]}|0|{"checked":false,"copies":[]}
learner_storage_status|{}|0|{"saving":"ok","notice":null,"kept_copies":[]}
list_release_history|{}|0|[]
load_backend_config|{}|0|null
load_downloaded_pack|{"grade":"g1"}|1|No such file or directory (os error 2)
open_release_folder|{"version":"0.1.0"}|1|Không tìm thấy thư mục $work/studio/releases/0.1.0
test_r2_connection|{"accountId":"a","accessKeyId":"k","secretAccessKey":"s","bucket":"b"}|1|Không kết nối được — kiểm tra lại Account ID.
test_supabase_connection|{"url":"$nobody","serviceKey":"k"}|1|Không kết nối được tới URL này — kiểm tra lại Project URL.
EOF_READING
check "held: the file that is no notice is still there" test "$(cat "$notice")" == '[]'
# A notice whose copy time is beyond int64 is told, its time the largest one.
printf '{"id":"n","cause":"missing","restored_from_ms":18446744073709551615,"kept_aside_in":null}' >"$notice"
expect "held: an odd copy time" 0 \
  '{"saving":"ok","notice":{"id":"n","cause":"missing","restored_from_ms":9223372036854775807,"kept_aside_in":null},"kept_copies":[]}' \
  learner_storage_status
printf '[]' >"$notice"
check "held: describe" bash -c "'$invoke' --describe >/dev/null"
exec 9<&-
expect "released: avatar" 0 "{\"path\":\"$avatars/p2.jpg\"}" upload_avatar \
  "{\"profileId\":\"p2\",\"srcPath\":\"$work/pic.jpg\"}"
check "released: the file that is no notice is kept aside" \
  test ! -e "$notice" -a "$(cat "$notice".damaged-*)" == '[]'

# Usage errors are not rejections.
"$invoke" >/dev/null 2>&1
check "usage" test $? == 2
"$invoke" get_model_stats '{not json' >/dev/null 2>&1
check "bad json" test $? == 2

finish
