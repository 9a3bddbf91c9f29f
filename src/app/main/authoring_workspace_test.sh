#!/usr/bin/env bash
# quillamo --authoring with a workspace folder that does not exist stops with
# its message and exit code 101 and creates no folder; with the folder present
# it starts (the browser transport prints its address).
# Usage: authoring_workspace_test.sh path/to/quillamo
set -uo pipefail
program=${1:?usage: authoring_workspace_test.sh path/to/quillamo}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data
unset ZEB_PACKS_DIR QUILLAMO_LOG
status=0

message=$(QUILLAMO_APP_DIR=$work/studio/app "$program" --authoring --serve 2>&1 >/dev/null)
code=$?
want="Không tìm thấy thư mục làm việc: $work/studio"
if [[ $code != 101 || $message != "$want" ]]; then
  printf 'FAIL missing workspace\n  want (101): %s\n  got  (%s): %s\n' "$want" "$code" "$message"
  status=1
fi
if [[ -e $work/studio || -e $work/data ]]; then
  echo "FAIL a folder was created: $(ls "$work")"
  status=1
fi

mkdir "$work/studio"
QUILLAMO_APP_DIR=$work/studio/app "$program" --authoring --serve >"$work/out" 2>&1 &
pid=$!
until grep -q '^listening ' "$work/out" || ! kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
if ! grep -q '^listening ' "$work/out"; then
  echo "FAIL with the workspace present the program stopped: $(cat "$work/out")"
  status=1
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
