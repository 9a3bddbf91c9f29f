#!/usr/bin/env bash
# Drives save_credentials (through quillamo-invoke) and quillamo-ai against
# the ai-service-standin program, with a key made for the run.
# Usage: ai_cli_test.sh path/to/quillamo-ai path/to/quillamo-invoke path/to/ai-service-standin
set -uo pipefail

ai=${1:?usage: ai_cli_test.sh QUILLAMO_AI QUILLAMO_INVOKE AI_SERVICE_STANDIN}
invoke=${2:?}
standin=${3:?}
work=$(mktemp -d)
standin_pid=
cleanup() {
  if [[ -n $standin_pid ]]; then
    kill "$standin_pid" 2>/dev/null
    wait "$standin_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/data QUILLAMO_APP_DIR=$work/studio/quillamo
unset ZEB_PACKS_DIR QUILLAMO_LOG
mkdir -p "$QUILLAMO_APP_DIR"
data=$XDG_DATA_HOME/com.merrowlane.app.release
source "$(dirname "$0")/../../tests/support/cli_expect.sh"
# expect_ai NAME EXIT_CODE STDOUT ARGS...: expect, with quillamo-ai as the program.
expect_ai() {
  local invoke=$ai
  expect "$@"
}

# The key of this run, and the stand-in that knows its public half.
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$work/key.pem" 2>/dev/null
openssl pkey -in "$work/key.pem" -pubout -out "$work/pub.pem"
"$standin" --public-key "$work/pub.pem" --quiet >"$work/standin.out" 2>&1 &
standin_pid=$!
for _ in $(seq 200); do
  grep -q '^listening on ' "$work/standin.out" && break
  sleep 0.05
done
base=$(sed -n 's/^listening on //p' "$work/standin.out")
[[ -n $base ]] || { echo "the stand-in did not start"; exit 1; }
export QUILLAMO_AI_BASE_URL=$base
script() { curl -sf -X POST --data-binary "$1" "$base/__control/replies" >/dev/null; }

pem_json=$(awk '{printf "%s\\n", $0}' "$work/key.pem")
key_json() { # PROJECT_ID TOKEN_URI
  printf '{"type":"service_account","project_id":"%s","private_key_id":"k1","private_key":"%s",' "$1" "$pem_json"
  printf '"client_email":"author@p.example","client_id":"1","token_uri":"%s"}\n' "$2"
}
key_json p-123 "$base/token" >"$work/key.json"
printf '{"private_key":"x"}' >"$work/no-id.json"
stored=$data/credentials.json

# Nothing stored yet: the command frame stops at the project id.
expect_ai "token without key" 1 'Không đọc được file: No such file or directory (os error 2)' token

# save_credentials keeps a private byte-for-byte copy.
expect "save" 0 '{"project_id":"p-123"}' save_credentials "{\"path\":\"$work/key.json\"}"
check "stored bytes" cmp -s "$work/key.json" "$stored"
check "stored 0600" test "$(stat -c %a "$stored")" == 600
expect "save without id" 1 'File JSON không có trường project_id' \
  save_credentials "{\"path\":\"$work/no-id.json\"}"
check "kept after refusal" cmp -s "$work/key.json" "$stored"
expect "save itself" 0 '{"project_id":"p-123"}' save_credentials "{\"path\":\"$stored\"}"
check "itself not truncated" cmp -s "$work/key.json" "$stored"

expect_ai "token" 0 '{"project_id":"p-123"}' token

# The text path, with the commands' option rules.
script '{"*":[{"text":"\"  một câu gợi ý  \""}]}'
expect_ai "text" 0 '"một câu gợi ý"' text '{"prompt":"Vẽ","label":"Gợi ý","models":["m1"]}'
check "text success line" grep -q 'Gợi ý \[model: m1\]: thành công' "$work/stderr"
expect_ai "text bad args" 1 \
  'invalid args `prompt` for command `text`: invalid type: integer `1`, expected a string' \
  text '{"prompt":1,"label":"L"}'
script '{"m1":[{"status":429,"json":{"error":{"code":429}}}]}'
expect_ai "text failing" 1 \
  'L: cả 1 model đều thất bại. Lỗi cuối: L [model: m1]: thất bại sau 1 lần thử. Lỗi cuối: Vertex trả lỗi 429 Too Many Requests: {"error":{"code":429}}' \
  text '{"prompt":"p","label":"L","models":["m1"],"maxRetries":0}'

# The picture path: a magenta frame around a white square, keyed.
convert -size 8x8 xc:'#FF00FF' -fill white -draw 'rectangle 2,2,5,5' "$work/in.png"
script "{\"img\":[{\"inline\":\"$(base64 -w0 "$work/in.png")\",\"mimeType\":\"image/png\",\"leadText\":\"Đây\"}]}"
expect_ai "image" 0 "{\"path\":\"$work/out.png\"}" \
  image '{"prompt":"Con mèo","style":" tranh","label":"Ảnh","models":["img"],"transparent":true}' "$work/out.png"
alpha() { convert "$1" -format "%[fx:round(255*p{$2}.a)]" info:; }
check "image keyed corner" test "$(alpha "$work/out.png" 0,0)" == 0
check "image kept centre" test "$(alpha "$work/out.png" 3,3)" == 255
check "image counted" grep -q '"img": {' "$data/model_stats.json"
expect_ai "magenta" 0 "{\"path\":\"$work/keyed.png\"}" magenta "$work/in.png" "$work/keyed.png"
check "magenta corner" test "$(alpha "$work/keyed.png" 0,0)" == 0
printf 'no picture' >"$work/junk.bin"
got=$("$ai" magenta "$work/junk.bin" "$work/junk.png" 2>>"$work/stderr")
check "magenta refuses junk" test "${got%%: *}" == "Không đọc được ảnh để tách nền"

# A token endpoint that is neither https nor loopback is refused unsent.
key_json p-123 "http://token.example/token" >"$work/far.json"
expect "save far" 0 '{"project_id":"p-123"}' save_credentials "{\"path\":\"$work/far.json\"}"
got=$("$ai" token 2>>"$work/stderr")
check "far token_uri refused" test "${got%%: *}" == "Không lấy được access token"

# Usage errors are not rejections.
"$ai" >/dev/null 2>&1
check "usage" test $? == 2
"$ai" text '{not json' >/dev/null 2>&1
check "bad json" test $? == 2

# No key material, assertion or token in anything the tools wrote.
curl -sf "$base/__control/requests" >"$work/requests.json"
secrets=$(grep -o 'assertion=[A-Za-z0-9_.-]*' "$work/requests.json" | cut -d= -f2)
secrets+=$'\n'$(grep -o '"Bearer [^"]*"' "$work/requests.json" | tr -d '"' | cut -d' ' -f2)
secrets+=$'\n'$(sed -n '2p;10p' "$work/key.pem")
leaks=0
while IFS= read -r secret; do
  [[ -z $secret ]] && continue
  if grep -qF -- "$secret" "$work/stderr" "$data/logs/studio-generation.log"; then
    leaks=$((leaks + 1))
  fi
done <<<"$secrets"
check "secrets seen" test "$(grep -c . <<<"$secrets")" -ge 4
check "no secret leaked" test "$leaks" == 0

finish
