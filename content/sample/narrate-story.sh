#!/usr/bin/env bash
# Records the narration of one sample story with espeak-ng's Vietnamese voice,
# encoded with opusenc, as common/assets/audio/story-<id>/<page>-0.opus (page
# counted from 0). The clips are kept in the tree; run this after changing the
# story's pages. Needs espeak-ng, opus-tools and python3.
set -euo pipefail
cd "$(dirname "$0")/common"
story=${1:-vuon-cam-cua-ba}
out="assets/audio/story-$story"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One page text per line, in reading order.
python3 - "$story" >"$work/pages.txt" <<'PY'
import json, sys
stories = json.load(open("stories.json", encoding="utf-8"))
story = next(s for s in stories if s["id"] == sys.argv[1])
for page in story["pages"]:
    print(page["text"].replace("\n", " "))
PY

rm -rf "$out"
mkdir -p "$out"
page=0
while IFS= read -r text; do
  espeak-ng -v vi -s 150 -w "$work/page.wav" "$text"
  # A fixed stream serial keeps the files the same from one run to the next.
  opusenc --quiet --speech --bitrate 24 --serial $((page + 1)) "$work/page.wav" "$out/$page-0.opus"
  page=$((page + 1))
done <"$work/pages.txt"
echo "narrate-story: $page clips in $out"
