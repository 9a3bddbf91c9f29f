#!/usr/bin/env bash
# quillamo-pack end to end: build a pack from a folder, list it, verify it,
# then damage one entry and see verify fail. Also serves it through the
# content-server stand-in and fetches it with a range.
set -euo pipefail
tool=$1
standin=$2
tmp=$(mktemp -d)
pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$tmp/src/lessons" "$tmp/src/assets/audio/l1" "$tmp/srv"
printf '{"lesson_id":"l1"}' >"$tmp/src/lessons/l1.json"
head -c 70000 /dev/zero | tr '\0' 'a' >"$tmp/src/assets/audio/l1/0-0.opus"
printf '' >"$tmp/src/empty.txt"

"$tool" build "$tmp/src" "$tmp/srv/g1.pack" --grade g1 --version 7 | grep -q "3 entries" || fail build
out=$("$tool" list "$tmp/srv/g1.pack")
grep -q "^grade g1, version 7, 3 entries" <<<"$out" || fail "list header: $out"
grep -q "^lessons/l1.json	18	" <<<"$out" || fail "list entry: $out"
grep -q "^assets/audio/l1/0-0.opus	70000	" <<<"$out" || fail "list nested entry: $out"
"$tool" verify "$tmp/srv/g1.pack" | grep -q "ok: 3 entries verified" || fail verify

# Damage the last byte (inside an entry): verify fails and names it.
cp "$tmp/srv/g1.pack" "$tmp/bad.pack"
size=$(stat -c %s "$tmp/bad.pack")
printf 'Z' | dd of="$tmp/bad.pack" bs=1 seek=$((size - 1)) conv=notrunc status=none
if "$tool" verify "$tmp/bad.pack" 2>"$tmp/err"; then fail "verify passed a damaged pack"; fi
grep -q "sha256 không khớp" "$tmp/err" || fail "verify message: $(cat "$tmp/err")"
if "$tool" list "$tmp/missing.pack" 2>/dev/null; then fail "list of a missing file"; fi
if "$tool" build "$tmp/src" "$tmp/x.pack" 2>/dev/null; then fail "build without --grade"; fi

# Names and the grade from a pack reach the terminal with their control
# characters escaped: an entry named to retitle the window and clear the
# screen shows as text; the other entries are listed as before.
mkdir -p "$tmp/evil"
cp "$tmp/src/lessons/l1.json" "$tmp/evil/ok.json"
printf 'x' >"$tmp/evil/"$'\e]0;pwned\a\e[2J\n'"name"
"$tool" build "$tmp/evil" "$tmp/evil.pack" --grade $'g1\e[31m' >/dev/null || fail "build evil"
out=$("$tool" list "$tmp/evil.pack")
if LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' <<<"$out"; then fail "raw control characters: $out"; fi
grep -qxF 'grade g1\u001b[31m, version 1, 2 entries' <<<"$out" || fail "escaped grade: $out"
grep -qF $'\\u001b]0;pwned\\u0007\\u001b[2J\\nname\t1\t' <<<"$out" || fail "escaped name: $out"
grep -q $'^ok.json\t18\t' <<<"$out" || fail "plain entry: $out"

# The stand-in serves it, honours a range and logs the request.
"$standin" --root "$tmp/srv" >"$tmp/standin.out" 2>"$tmp/standin.log" &
pid=$!
for _ in $(seq 100); do grep -q listening "$tmp/standin.out" && break; sleep 0.05; done
url=$(sed -n 's/^listening on //p' "$tmp/standin.out")
[[ -n $url ]] || fail "stand-in did not start"
code=$(curl -s -o "$tmp/tail" -w '%{http_code}' -r 10- "$url/g1.pack")
[[ $code == 206 ]] || fail "range status $code"
cmp -s "$tmp/tail" <(tail -c +11 "$tmp/srv/g1.pack") || fail "range body"
grep -q '"Range":"bytes=10-"' "$tmp/standin.log" || fail "request log"
echo "pack_cli_test: 1 passed, 0 failed"
