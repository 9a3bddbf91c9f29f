#!/usr/bin/env bash
# The release commands through quillamo-invoke, in a temporary workspace
# (QUILLAMO_APP_DIR) and data folder (XDG_DATA_HOME), with a fake toolchain at
# the build line's script and a stand-in file manager first on PATH: the
# answers, the studio-log lines on standard error, the files and the records.
# Usage: release_cli_test.sh path/to/quillamo-invoke
set -uo pipefail

invoke=${1:?usage: release_cli_test.sh path/to/quillamo-invoke}
source "$(dirname "$0")/../../tests/support/cli_sandbox.sh"
app=$QUILLAMO_APP_DIR
releases=$work/studio/releases
installers=$app/build-release/installers
line='scripts/build-release.sh packaging/release.cmake'
source "$(dirname "$0")/../../tests/support/cli_expect.sh"

mkdir -p "$work/bin" "$app/packaging" "$app/web" "$app/scripts"
printf '#!/bin/sh\nprintf "%%s\\n" "$#" "$@" > "%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
printf '{\n  "version": "0.1.7"\n}\n' >"$app/packaging/host-config.json"
printf '{\r\n  "name": "web",\r\n  "version": "0.1.7"\r\n}' >"$app/web/package.json"

# toolchain EXITS... -- BODY: the fake build script. Attempt n (counted in
# .attempts) runs BODY, then exits with the n-th code (the last repeats).
toolchain() {
  local codes=() cases='' i
  while [[ $1 != -- ]]; do
    codes+=("$1")
    shift
  done
  for i in "${!codes[@]}"; do
    if ((i + 1 < ${#codes[@]})); then cases+="$((i + 1))) exit ${codes[i]} ;; "; else
      cases+="*) exit ${codes[i]} ;; "
    fi
  done
  cat >"$app/scripts/build-release.sh" <<SCRIPT
#!/bin/sh
n=\$(( \$(cat .attempts 2>/dev/null || echo 0) + 1 )); echo \$n > .attempts
$2
case \$n in $cases esac
SCRIPT
  chmod +x "$app/scripts/build-release.sh"
  rm -f "$app/.attempts"
}

# The studio-log events of the last command, one "level|message" per line.
logged() {
  /usr/bin/python3 -c '
import json, sys
for text in open(sys.argv[1], encoding="utf-8"):
    event = json.loads(text)
    if event["event"] == "studio-log":
        print(event["payload"]["level"] + "|" + event["payload"]["message"])' "$work/stderr"
}

# run NAME CODE JSON: run_release_build with a fresh standard error; the
# answer is left in $answer.
run() {
  : >"$work/stderr"
  answer=$("$invoke" run_release_build "$3" 2>>"$work/stderr")
  check "$1 exit code" test $? == "$2"
}

# record_is JSON VERSION STATUS ERROR PATHS...: a record in declared key order
# with unsigned integer times.
record_is() {
  /usr/bin/python3 - "$@" <<'PY'
import json, sys
record, version, status, error, *paths = sys.argv[1:]
r = json.loads(record)
keys = ["version", "timestamp_ms", "note", "status", "artifact_paths", "duration_ms", "error"]
ok = (list(r) == keys and r["version"] == version and r["status"] == status
      and sorted(r["artifact_paths"]) == sorted(paths)
      and r["error"] == (None if error == "null" else error)
      and all(type(r[k]) is int and r[k] >= 0 for k in ("timestamp_ms", "duration_ms")))
sys.exit(0 if ok else print("not the record:", record) or 1)
PY
}

# Nothing yet.
expect "no history" 0 '[]' list_release_history
for version in 0.1.8 .. 'a\\b' ''; do
  expect "open $version" 1 "Không tìm thấy thư mục $releases/${version//\\\\/\\}" \
    open_release_folder "{\"version\":\"$version\"}"
done
check "no file manager started" test ! -e "$work/opened"

# Refusals before the bump: no line, no record, no change.
toolchain 0 -- 'touch built'
cp "$app/packaging/host-config.json" "$work/config"
rm "$app/packaging/host-config.json"
run "no host configuration" 1 '{"note":""}'
check "no host configuration: answer" test "$answer" == \
  "Không đọc được host-config.json: No such file or directory (os error 2)"
printf '{"version": "1.2.4294967295"}' >"$app/packaging/host-config.json"
run "patch overflow" 1 '{"note":""}'
check "patch overflow: answer" test "$answer" == "patch 4294967295 không tăng thêm được"
check "patch overflow: no line" test -z "$(logged)"
check "refusals: nothing built or recorded" test ! -e "$app/built" -a ! -e "$releases"
cp "$work/config" "$app/packaging/host-config.json"
expect "no note" 1 'invalid args `note` for command `run_release_build`: command run_release_build missing required key note' \
  run_release_build '{}'

# A build with two installers; the note never reaches a command line.
toolchain 0 -- 'printf "hello\r\n\n"; echo "careful" >&2; mkdir -p build-release/installers
touch build-release/installers/a.deb build-release/installers/b.deb build-release/installers/c.DEB'
note='$(touch pwned) `touch pwned` "quoted"'
run "success" 0 "$(/usr/bin/python3 -c 'import json, sys; print(json.dumps({"note": sys.argv[1]}))' "$note")"
check "success: record" record_is "$answer" 0.1.8 success null "$releases/0.1.8/a.deb" "$releases/0.1.8/b.deb"
check "success: the note as given" test "$(/usr/bin/python3 -c 'import json, sys; print(json.loads(sys.argv[1])["note"])' "$answer")" == "$note"
check "success: no command made of the note" test -z "$(find "$work" -name pwned)"
check "success: first lines" test "$(logged | head -n 2)" == "info|📦 Bắt đầu đóng gói bản 0.1.8 (từ 0.1.7)...
info|\$ $line"
check "success: output lines" test "$(logged | sed -n '3,5p' | sort)" == "info|
info|hello
warn|careful"
check "success: last line" test "$(logged | tail -n 1)" == "info|✅ Đóng gói thành công: 2 file installer."
check "success: the log file" grep -qF "[info] ✅ Đóng gói thành công: 2 file installer." \
  "$XDG_DATA_HOME/com.merrowlane.app.release/logs/studio-generation.log"
check "success: host configuration" test "$(cat "$app/packaging/host-config.json")" == $'{\n  "version": "0.1.8"\n}'
check "success: manifest, line ends kept" test "$(cat "$app/web/package.json")" == $'{\r\n  "name": "web",\r\n  "version": "0.1.8"\r\n}'
expect "history of one" 0 "[$answer]" list_release_history
check "history file: keys in byte order" /usr/bin/python3 -c '
import json, sys
records = json.load(open(sys.argv[1]))
sys.exit(0 if all(list(r) == sorted(r) for r in records) else 1)' "$releases/history.json"

expect "open 0.1.8" 0 null open_release_folder '{"version":"0.1.8"}'
for _ in $(seq 100); do [[ -s $work/opened ]] && break; sleep 0.05; done
check "the file manager got the folder alone" test "$(cat "$work/opened")" == "1
$releases/0.1.8"

# Fail, then succeed: the stale installers are gone before the build.
toolchain 1 0 -- 'if [ $n = 2 ]; then mkdir -p build-release/installers; touch build-release/installers/d.deb; fi'
run "retry" 0 '{"note":"retry"}'
check "retry: record" record_is "$answer" 0.1.9 success null "$releases/0.1.9/d.deb"
check "retry: one retry line" test "$(logged | grep -c '^warn|⚠️ Lần đầu thất bại (có thể do Windows khoá file tạm thời) — thử lại sau 3 giây...$')" == 1
check "retry: two echoes" test "$(logged | grep -cxF "info|\$ $line")" == 2
check "retry: no combined message" bash -c "! grep -qF 'Thử lại vẫn thất bại.' '$work/stderr'"

# Fail twice: the combined message, the files as they were, a failed record.
toolchain 2 -- 'echo one; echo two; echo three'
cp "$app/packaging/host-config.json" "$work/config"
cp "$app/web/package.json" "$work/manifest"
attempt=$(printf '"%s" thất bại (exit code Some(2)).\n--- 20 dòng log cuối ---\none\ntwo\nthree' "$line")
run "fail twice" 1 '{"note":"twice"}'
check "fail twice: answer" test "$answer" == "Thử lại vẫn thất bại.

=== Lần 1 ===
$attempt

=== Lần 2 ===
$attempt"
check "fail twice: host configuration as it was" cmp -s "$work/config" "$app/packaging/host-config.json"
check "fail twice: manifest as it was" cmp -s "$work/manifest" "$app/web/package.json"
newest=$("$invoke" list_release_history 2>/dev/null |
  /usr/bin/python3 -c 'import json, sys; print(json.dumps(json.load(sys.stdin)[0]))')
check "fail twice: record" record_is "$newest" 0.1.9 failed "$answer"
check "fail twice: failure line" bash -c "grep -qF '\"message\":\"❌ Đóng gói thất bại: Thử lại vẫn thất bại.' '$work/stderr'"
check "three records, newest first" test "$("$invoke" list_release_history 2>/dev/null |
  /usr/bin/python3 -c 'import json, sys; print(" ".join(r["status"] for r in json.load(sys.stdin)))')" == "failed success success"

# A history that cannot be read is moved aside, not overwritten.
printf 'not a history' >"$releases/history.json"
toolchain 0 -- 'mkdir -p build-release/installers; touch build-release/installers/e.deb'
run "unreadable history" 0 '{"note":""}'
check "unreadable history: moved aside" test "$(cat "$releases"/history.unreadable-*.json)" == "not a history"
expect "unreadable history: a new one" 0 "[$answer]" list_release_history

# dead PID: whether the process is gone (a zombie counts as gone: no reaper
# of ours waits for it).
dead() {
  [[ ! -e /proc/$1 ]] || [[ $(sed 's/^.*) //' "/proc/$1/stat" | cut -c1) == Z ]]
}
version_is() { grep -qF "\"version\": \"$1\"" "$app/packaging/host-config.json"; }
bumped_line="↩️ Bản 0.1.11 chưa đóng gói xong (chương trình bị tắt giữa chừng) — đã trả phiên bản về 0.1.10."
studio_log=$XDG_DATA_HOME/com.merrowlane.app.release/logs/studio-generation.log
# The start of a command that may write (refused here for its missing
# arguments) runs the authoring start-up; a reading command leaves the
# journal alone, as it runs beside a build.
authoring_start() { "$invoke" write_text_file '{}' >/dev/null 2>&1 || true; }

# kill -9 during the build: the toolchain lives on and keeps the lock, so no
# second build and no restore run beside it; once it ends, start-up puts
# the version back and nothing is recorded.
toolchain 0 -- 'echo $$ > toolchain.pid; while [ ! -e go ]; do sleep 0.05; done'
"$invoke" run_release_build '{"note":"killed"}' >/dev/null 2>&1 &
runner=$!
for _ in $(seq 600); do [[ -s $app/toolchain.pid ]] && break; sleep 0.05; done
kill -9 "$runner"
wait "$runner" 2>/dev/null
check "killed build: version left bumped" version_is 0.1.11
run "beside the orphan" 1 '{"note":""}'
check "beside the orphan: busy" test "$answer" == "Đang đóng gói một bản khác — đợi bản đó xong rồi thử lại."
check "beside the orphan: no restore yet" version_is 0.1.11
touch "$app/go"
orphan=$(cat "$app/toolchain.pid")
until dead "$orphan"; do sleep 0.05; done
"$invoke" list_release_history >/dev/null 2>&1
check "after the orphan, a reading command: no restore" version_is 0.1.11
authoring_start
check "after the orphan: version restored" version_is 0.1.10
check "after the orphan: one log line" test "$(grep -cF "$bumped_line" "$studio_log")" == 1
check "after the orphan: nothing recorded" bash -c "! grep -qF '0.1.11' '$releases/history.json'"
rm -f "$app/go" "$app/toolchain.pid"

# kill -9 during the installer copy: no truncated installer under its own
# name; start-up sweeps the temporary copy and restores the version.
toolchain 0 -- 'mkdir -p build-release/installers; truncate -s 8G build-release/installers/big.deb'
"$invoke" run_release_build '{"note":"copy"}' >/dev/null 2>&1 &
runner=$!
until ls -A "$releases/0.1.11" 2>/dev/null | grep -q quillamo-tmp; do sleep 0.01; done
kill -9 "$runner"
wait "$runner" 2>/dev/null
check "killed copy: no installer under its name" test ! -e "$releases/0.1.11/big.deb"
authoring_start
check "killed copy: temporary copy swept" test -z "$(ls -A "$releases/0.1.11")"
check "killed copy: version restored" version_is 0.1.10
rm -rf "$app/build-release"

# A 1.5 GiB journal whose text would set the version elsewhere: renamed aside
# unread with one line, never applied; the command is still answered.
history=$("$invoke" list_release_history 2>/dev/null)
printf '{"version":"0.1.11","previous_version":"0.1.10","host_config":"{\\"version\\": \\"6.6.6\\"}"}' \
  >"$releases/.build-in-progress.json"
truncate -s 1536M "$releases/.build-in-progress.json"
cp "$app/packaging/host-config.json" "$work/config"
authoring_start
expect "huge journal: the command answered" 0 "$history" list_release_history
check "huge journal: version files untouched" cmp -s "$work/config" "$app/packaging/host-config.json"
check "huge journal: set aside" test "$(stat -c %s "$releases"/.build-in-progress.unusable-*.json)" == 1610612736
check "huge journal: gone from its place" test ! -e "$releases/.build-in-progress.json"
check "huge journal: one line" test "$(grep -c 'Bỏ qua ghi chú đóng gói dở .build-in-progress.json (lớn hơn 64 KiB)' "$studio_log")" == 1

finish
